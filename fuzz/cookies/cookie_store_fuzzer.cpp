// Feeds arbitrary Set-cookie values through the store and asks it for the
// "Cookie" header. Input: the first byte picks the clock, then lines: the
// host, the request's path, then one Set-cookie value per line.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii/ascii_text.h"
#include "platform/cookies/cookie_rules.h"
#include "platform/cookies/cookie_store.h"
#include "platform/cookies/http_date.h"

namespace {

using Clock = std::chrono::system_clock;

// Returns one of a few clock readings, the clock's ends included.
Clock::time_point PickTime(std::uint8_t byte) {
  switch (byte % 4) {
    case 0:
      return Clock::time_point(std::chrono::seconds(1797411600));
    case 1:
      return Clock::time_point();
    case 2:
      return Clock::time_point::min();
    default:
      return Clock::time_point::max();
  }
}

// Stops the run when the condition fails.
void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Clock::time_point now = PickTime(data[0]);
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from <= input.size()) {
    std::size_t end = input.find('\n', from);
    if (end == std::string_view::npos) end = input.size();
    lines.emplace_back(input.substr(from, end - from));
    from = end + 1;
  }
  const std::string host = lines[0];
  const std::string path = lines.size() > 1 ? lines[1] : "/";
  const std::vector<std::string> values(lines.begin() + (lines.size() > 2 ? 2 : 1), lines.end());

  for (const std::string& value : values) (void)platform::cookies::ParseHttpDate(value);

  platform::cookies::CookieStore store;
  store.Receive(values, host, now);
  store.Receive(values, host, now);
  const std::string header = store.CookieHeader(host, path, now);
  Check(header.find('\n') == std::string::npos);
  // Asking again at the same time changes nothing.
  Check(store.CookieHeader(host, path, now) == header);

  const std::vector<platform::cookies::Cookie> cookies = store.cookies();
  // One host lets through two domains at most: itself and its parent.
  Check(cookies.size() <= 2 * platform::cookies::kMaxCookiesPerDomain);
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    Check(!platform::cookies::IsExpired(cookies[i], now));
    Check(platform::cookies::DomainFitsHost(cookies[i].domain, host));
    Check(cookies[i].value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    for (std::size_t j = i + 1; j < cookies.size(); ++j) {
      Check(!(platform::ascii::EqualsIgnoringCase(cookies[i].domain, cookies[j].domain) &&
              platform::ascii::EqualsIgnoringCase(cookies[i].name, cookies[j].name)));
    }
  }
  return 0;
}
