#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::http {

// Where one download goes, split out of its address.
struct RequestPlace {
  std::string scheme;     // as written; "http" for an address without "://"
  std::string host;       // as written, user part dropped
  std::string port_text;  // as written; the default port's digits when none is;
                          // empty for a scheme without a default port
  int port = 0;           // -1 when the written port is not a number from 1 to 65535; 0 when empty
  std::string target;     // "/" and what follows the authority, without fragment
};

// Returns whether the scheme is https, in any letter case.
bool IsHttps(std::string_view scheme);

// Returns the path that cookies are matched against: the target up to and
// including its last "/" in front of the query.
std::string_view CookiePath(std::string_view target);

// Returns where the address leads. An address without "://" goes as http to
// the previous request's host and port (80 in place of 443 and of no port),
// its target taken against the previous target; without a previous request
// it has no host. A scheme other than http and https without a port leaves
// the port empty: no download can go there, but it is still a previous
// request for relative addresses.
RequestPlace PlaceOfAddress(std::string_view address, const std::optional<RequestPlace>& previous);

// Returns whether the place has a port to connect to, written or by its scheme.
bool HasPort(const RequestPlace& place);

// Returns where the address leads, as PlaceOfAddress. Throws
// EIdUnknownProtocol for a scheme other than http and https without a port.
RequestPlace SplitAddress(std::string_view address, const std::optional<RequestPlace>& previous);

}  // namespace platform::http
