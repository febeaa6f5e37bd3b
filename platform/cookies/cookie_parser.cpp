#include <cstdint>
#include <optional>

#include "platform/ascii/ascii_text.h"
#include "platform/cookies/cookie.h"
#include "platform/cookies/http_date.h"

namespace platform::cookies {
namespace {

using Clock = std::chrono::system_clock;

// Max-age values are read up to this many seconds; more lies past any clock.
constexpr std::uint64_t kLongestMaxAge = std::uint64_t{1} << 48;

// Returns the text with one double quote taken off its start and one off its
// end, where they stand.
std::string_view StripOneQuoteEachSide(std::string_view text) {
  if (text.starts_with('"')) text.remove_prefix(1);
  if (text.ends_with('"')) text.remove_suffix(1);
  return text;
}

// Returns the expiry a "max-age" value gives at `now`: that many seconds on,
// long past for 0 or a negative number (so that such a cookie is gone before
// the next request, however soon it comes), nothing when the value is no
// number.
std::optional<Clock::time_point> MaxAgeExpiry(std::string_view text, Clock::time_point now) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (seconds < kLongestMaxAge) seconds = seconds * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (negative || seconds == 0) return Clock::time_point::min();
  return AddSeconds(now, seconds);
}

}  // namespace

Cookie ParseSetCookie(std::string_view set_cookie_value, std::string_view host,
                      Clock::time_point now) {
  Cookie cookie;
  std::optional<std::string_view> domain;
  std::optional<std::string_view> expires;
  std::optional<std::string_view> max_age;

  bool first = true;
  std::size_t from = 0;
  while (from <= set_cookie_value.size()) {
    std::size_t end = set_cookie_value.find(';', from);
    if (end == std::string_view::npos) end = set_cookie_value.size();
    const std::string_view item = ascii::TrimBlanks(set_cookie_value.substr(from, end - from));
    from = end + 1;

    const std::size_t eq = item.find('=');
    const std::string_view before = item.substr(0, eq);
    const std::string_view after = eq == std::string_view::npos ? "" : item.substr(eq + 1);
    if (first) {
      // The pair: the value stays exactly as sent, quotes and all.
      cookie.name = before;
      cookie.value = after;
      first = false;
      continue;
    }
    const std::string_view name = ascii::TrimBlanks(before);
    const std::string_view value = ascii::TrimBlanks(after);
    if (ascii::EqualsIgnoringCase(name, "path")) {
      cookie.path = StripOneQuoteEachSide(value);
    } else if (ascii::EqualsIgnoringCase(name, "domain")) {
      domain = value;
    } else if (ascii::EqualsIgnoringCase(name, "expires")) {
      expires = value;
    } else if (ascii::EqualsIgnoringCase(name, "max-age")) {
      max_age = value;
    } else if (ascii::EqualsIgnoringCase(name, "secure")) {
      cookie.secure = true;
    }
  }

  cookie.domain = domain.value_or(host);
  if (expires) {
    // A date that cannot be read counts as long past.
    cookie.expiry = ParseHttpDate(*expires).value_or(Clock::time_point::min());
  } else if (max_age) {
    cookie.expiry = MaxAgeExpiry(*max_age, now);
  }
  return cookie;
}

}  // namespace platform::cookies
