#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace http {

// Where one download goes, split out of its address.
struct RequestPlace {
  std::string scheme;     // as written; "http" for an address without "://"
  std::string host;       // as written, user part dropped
  std::string port_text;  // as written; the default port's digits when none is
  int port = 0;           // -1 when the written port is not a number from 1 to 65535
  std::string target;     // "/" and what follows the authority, without fragment
};

// Returns whether the scheme is https, in any letter case.
bool IsHttps(std::string_view scheme);

// Returns the path that cookies are matched against: the target up to and
// including its last "/" in front of the query.
std::string_view CookiePath(std::string_view target);

// Returns where the address leads. An address without "://" goes as http to
// the previous request's host and port (80 in place of 443), its target taken
// against the previous target; without a previous request it has no host.
// Throws EIdUnknownProtocol for a scheme other than http and https without a
// port.
RequestPlace SplitAddress(std::string_view address, const std::optional<RequestPlace>& previous);

}  // namespace http
