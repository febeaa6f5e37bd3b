#pragma once

#include <chrono>
#include <string_view>

#include "platform/cookies/cookie.h"

namespace platform::cookies {

// Returns whether a received cookie's domain fits the request's host, letter
// case included. For a dotted IPv4 host the domain must be the host itself. A
// domain that begins with "." or is a dotted IPv4 number must equal the host
// from its first "." on (the whole host when it has none). Any other domain
// must be the host itself.
bool DomainFitsHost(std::string_view domain, std::string_view host);

// Returns whether a stored cookie's domain covers the host of a request: the
// host is the domain without its leading ".", or ends with "." and the
// domain; letter case ignored.
bool DomainMatchesHost(std::string_view domain, std::string_view host);

// Returns whether a cookie with this path goes with a request for
// `request_path`: the cookie has a path and the request's path begins with it,
// byte for byte.
bool PathMatches(std::string_view cookie_path, std::string_view request_path);

// Returns whether the cookie's expiry time lies before `now`.
bool IsExpired(const Cookie& cookie, std::chrono::system_clock::time_point now);

}  // namespace platform::cookies
