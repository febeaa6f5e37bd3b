#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::cookies {

// Returns the time an HTTP date names, or nothing when the text is none of
// these forms (weekday optional, names in any letter case, always GMT):
//   Sun, 06 Nov 1994 08:49:37 GMT     (RFC 1123)
//   Sunday, 06-Nov-94 08:49:37 GMT    (RFC 850; 70-99 are 19xx, 00-69 20xx)
//   Sun Nov  6 08:49:37 1994          (asctime)
//   Sun, 06-Nov-1994 08:49:37 GMT     (Netscape cookies)
// The zone may be "GMT", "UTC" or "UT", a numeric zone ("+0800", "-0500",
// "+08:00") or one of those names followed by a numeric zone ("GMT+08:00"),
// or left out. Depends on neither the locale nor the process's time zone. Dates beyond what the
// clock holds give its earliest or latest time.
std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text);

// Returns `from` plus `seconds`, or the clock's latest time when the sum lies
// beyond it.
std::chrono::system_clock::time_point AddSeconds(std::chrono::system_clock::time_point from,
                                                 std::uint64_t seconds);

}  // namespace platform::cookies
