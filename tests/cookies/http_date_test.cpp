/*
 * Checks ParseHttpDate against a table of date strings. The table runs from the accepted forms,
 * with their case, spacing, zone and two-digit-year freedoms, to out-of-range calendar dates and
 * non-dates. AddSeconds is checked at the ends of the clock's range. One test also moves the
 * process time zone and locale to show that parsing does not depend on them, then puts the zone
 * back.
 */
#include "platform/cookies/http_date.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace platform::cookies {
namespace {

using Clock = std::chrono::system_clock;

// Returns the time `seconds` after the epoch.
Clock::time_point At(std::int64_t seconds) {
  return Clock::time_point(std::chrono::seconds(seconds));
}

constexpr std::int64_t kRfcExample = 784111777;  // 1994-11-06 08:49:37 UTC

struct Case {
  std::string text;
  // nullopt for text that is not a date; a clock end where the date lies outside the clock's
  // range.
  std::optional<Clock::time_point> expected;
};

// A numeric zone is subtracted from the written time: 16:49:37 +0800 less eight hours and 17:19:37
// +08:30 less eight and a half hours both give 08:49:37. Zones need four digits, optionally split
// by a colon, with hours below 24 and minutes below 60.
const Case kCases[] = {
    // The four forms, and their letter-case and spacing freedoms.
    {"Sun, 06 Nov 1994 08:49:37 GMT", At(kRfcExample)},
    {"Sunday, 06-Nov-94 08:49:37 GMT", At(kRfcExample)},
    {"Sun Nov  6 08:49:37 1994", At(kRfcExample)},
    {"Sun Nov 06 08:49:37 1994", At(kRfcExample)},
    {"Sun, 06-Nov-1994 08:49:37 GMT", At(kRfcExample)},
    {"SUN, 06 NOV 1994 08:49:37 gmt", At(kRfcExample)},
    {"  Sun,  6 Nov 1994  8:49:37  UTC ", At(kRfcExample)},
    {"06 Nov 1994 08:49:37 GMT", At(kRfcExample)},
    {"Sun, 06 Nov 1994 08:49:37", At(kRfcExample)},
    {"Sun, 06 Nov 1994 08:49:37 UT", At(kRfcExample)},
    // Numeric zones, alone or behind a zone name: the moment in GMT.
    {"Sun, 06 Nov 1994 08:49:37 +0000", At(kRfcExample)},
    {"Sun, 06 Nov 1994 16:49:37 +0800", At(kRfcExample)},
    {"Sun, 06 Nov 1994 03:49:37 -0500", At(kRfcExample)},
    {"Sun, 06 Nov 1994 16:49:37 GMT+08:00", At(kRfcExample)},
    {"Sun, 06-Nov-1994 16:49:37 GMT+0800", At(kRfcExample)},
    {"Sun, 06 Nov 1994 17:19:37 +08:30", At(kRfcExample)},
    {"Sun, 06 Nov 1994 08:49:37 +08", std::nullopt},
    {"Sun, 06 Nov 1994 08:49:37 +08000", std::nullopt},
    {"Sun, 06 Nov 1994 08:49:37 +2400", std::nullopt},
    {"Sun, 06 Nov 1994 08:49:37 +0860", std::nullopt},
    {"Sun, 06 Nov 1994 08:49:37 +", std::nullopt},
    // Two-digit years: 70 to 99 are 19xx, 00 to 69 are 20xx.
    {"Thu, 01-Jan-70 00:00:00 GMT", At(0)},
    {"Tue, 01-Jan-69 00:00:00 GMT", At(3124224000)},
    {"Tue, 19-Jan-2038 03:14:07 GMT", At(2147483647)},
    // Calendar: leap days exist only in leap years.
    {"Tue, 29 Feb 2000 12:00:00 GMT", At(951825600)},
    {"Thu, 29 Feb 1900 12:00:00 GMT", std::nullopt},
    {"Thu, 31 Apr 2026 12:00:00 GMT", std::nullopt},
    {"Thu, 00 Apr 2026 12:00:00 GMT", std::nullopt},
    // Dates the clock cannot hold are held to its ends.
    {"Sat, 01 Jan 2262 00:00:00 GMT", At(9214646400)},
    {"Fri, 31 Dec 9999 23:59:59 GMT", Clock::time_point::max()},
    {"Mon, 01 Jan 1601 00:00:00 GMT", Clock::time_point::min()},
    // Not dates.
    {"", std::nullopt},
    {"tomorrow", std::nullopt},
    {"0", std::nullopt},
    {"Sun, 06 Nov 1994", std::nullopt},
    {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
    {"Sun, 06 Nov 1994 08:60:00 GMT", std::nullopt},
    {"Sun, 06 Nov 1994 08:49:60 GMT", std::nullopt},
    {"Sun, 06 Nov 1994 08:49 GMT", std::nullopt},
    {"Sun, 06 Nvm 1994 08:49:37 GMT", std::nullopt},
    {"Sun, 06 November 1994 08:49:37 GMT", std::nullopt},
    {"Sun, 06 Nov 994 08:49:37 GMT", std::nullopt},
    {"Sun, 06 Nov 19940 08:49:37 GMT", std::nullopt},
    {"Sun, 106 Nov 1994 08:49:37 GMT", std::nullopt},
    {"Sun, 06 Nov 1994 08:49:37 PST", std::nullopt},
    {"Sun, 06 Nov 1994 08:49:37 GMT+8", std::nullopt},
    {"Sun, 06 Nov 1994 08:49:37 GMT x", std::nullopt},
    {"Sun, -06 Nov 1994 08:49:37 GMT", std::nullopt},
    {"Funday, 06 Nov 1994 08:49:37 GMT", std::nullopt},
    {"Sun Nov  6 08:49:37 94", std::nullopt},
};

TEST(ParseHttpDateTest, Cases) {
  for (const Case& c : kCases) {
    // Results are compared as optional time points, so a parse failure and a wrong time both fail
    // with the text shown.
    EXPECT_EQ(ParseHttpDate(c.text), c.expected) << c.text;
  }
}

TEST(ParseHttpDateTest, IgnoresTimeZoneAndLocale) {
  const char* old_tz = std::getenv("TZ");
  // Copied before setenv, which may overwrite the string getenv pointed to.
  const std::string saved_tz = old_tz == nullptr ? "" : old_tz;
  // A zone eight hours away from GMT; a parser going through local time would be off by eight
  // hours.
  setenv("TZ", "CST-8", 1);
  tzset();
  std::setlocale(LC_ALL, "C.UTF-8");
  EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), At(kRfcExample));
  // An unset TZ is unset again rather than set to the empty copy.
  if (old_tz == nullptr) {
    unsetenv("TZ");
  } else {
    setenv("TZ", saved_tz.c_str(), 1);
  }
  tzset();
  std::setlocale(LC_ALL, "C");
}

TEST(AddSecondsTest, HoldsToTheClockRange) {
  EXPECT_EQ(AddSeconds(At(100), 0), At(100));
  EXPECT_EQ(AddSeconds(At(100), 60), At(160));
  // Spans beyond the clock's range saturate to max() instead of wrapping.
  EXPECT_EQ(AddSeconds(At(100), std::uint64_t{1} << 48), Clock::time_point::max());
  EXPECT_EQ(AddSeconds(At(100), UINT64_MAX), Clock::time_point::max());
  // Already at max(), any further second leaves it there.
  EXPECT_EQ(AddSeconds(Clock::time_point::max(), 1), Clock::time_point::max());
  // From the clock's earliest time, a span longer than the clock holds from
  // the epoch must not overflow on its way.
  EXPECT_EQ(AddSeconds(Clock::time_point::min(), 1),
            Clock::time_point::min() + std::chrono::seconds(1));
  EXPECT_EQ(AddSeconds(Clock::time_point::min(), std::uint64_t{1} << 34), Clock::time_point::max());
}

}  // namespace
}  // namespace platform::cookies
