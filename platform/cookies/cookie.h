#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cookies {

// One cookie as the store keeps it.
struct Cookie {
  std::string name;
  std::string value;   // as received, quotes included
  std::string domain;  // the "domain" attribute as written, else the request's host
  std::string path;    // empty when the cookie names no path or an empty one: never sent
  std::optional<std::chrono::system_clock::time_point> expiry;  // none: kept for the client's life
  bool secure = false;
};

// Returns the cookie that one "Set-cookie" value describes, for a request to
// `host` received at `now`. Never fails: odd items are passed over.
Cookie ParseSetCookie(std::string_view set_cookie_value, std::string_view host,
                      std::chrono::system_clock::time_point now);

}  // namespace platform::cookies
