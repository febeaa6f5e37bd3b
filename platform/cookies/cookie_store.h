#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "cookies/cookie.h"

namespace http {

// The cookies an HTTP client keeps for its whole life; nothing is saved.
//
// Receiving: each "Set-cookie" (then "Set-cookie2") value is one cookie. Its
// domain is the "domain" attribute as written, else the request's host; a
// domain that does not fit the host (letter case included) drops the cookie.
// "expires" (an HTTP date; one that cannot be read is long past), else a
// "max-age" of seconds, sets the expiry. A cookie whose domain and name equal
// a stored one's, in any letter case, replaces that one in place.
//
// Sending: expired cookies are removed first. A cookie goes along when the
// host is its domain or lies under it (any letter case), the request's path
// begins with the cookie's path, it is not secure and its value is not empty.
// Pairs are joined by "; ", longer paths first.
class CookieStore {
 public:
  // Takes the cookies of one reply head: the values of its "Set-cookie" lines, then those of its
  // "Set-cookie2" lines, in order; for a request to `host` as written in the address; received at
  // `now`.
  void Receive(const std::vector<std::string>& set_cookie_values, std::string_view host,
               std::chrono::system_clock::time_point now);
  // Removes expired cookies, then returns the "Cookie" header value for a request to `host` whose
  // path is `path` (the target up to and including its last "/" in front of the query); empty when
  // none goes.
  std::string CookieHeader(std::string_view host, std::string_view path,
                           std::chrono::system_clock::time_point now);

  // Returns the cookies kept, in the order they were first stored.
  const std::vector<Cookie>& cookies() const { return cookies_; }

 private:
  std::vector<Cookie> cookies_;
};

}  // namespace http
