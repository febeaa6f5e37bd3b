/*
 * Splits a written download address into a RequestPlace of scheme, host, port text and number, and
 * target. PlaceOfAddress first turns backslashes into slashes, then resolves an address without
 * "://" against the previous place through Relative, or else cuts scheme, authority, host, port
 * and target out of it. A missing port is filled from the http or https default; for any other
 * scheme port_text stays empty, which HasPort reports and SplitAddress turns into
 * EIdUnknownProtocol.
 */
#include "platform/http/address.h"

#include <charconv>

#include "platform/ascii/ascii_text.h"
#include "platform/codepage/codepage.h"
#include "platform/http/failures.h"
#include "platform/http/limits.h"

namespace platform::http {
namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr int kLargestPort = 65535;

// Returns the address with every "\" turned into "/", except a byte that is
// the second byte of a double-byte character.
std::string WithForwardSlashes(std::string_view address) {
  std::string result(address);
  for (std::size_t i = 0; i < result.size(); ++i) {
    // The second byte of a double-byte character may have the value of "\"; changing it would
    // break that character.
    if (result[i] == '\\' && codepage::KindOfByte(result, i) != codepage::ByteKind::kSecond) {
      result[i] = '/';
    }
  }
  return result;
}

// Returns the text without a "#" and what follows it.
std::string_view WithoutFragment(std::string_view text) { return text.substr(0, text.find('#')); }

// Returns the port number of a written port; -1 unless it is 1 to 65535.
int PortNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, so the end check refuses "80x"; "8080" gives 8080,
  // while "0" and "70000" give -1.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > kLargestPort) {
    return -1;
  }
  return value;
}

// Returns the place of an address without "://", taken against the previous one.
RequestPlace Relative(std::string_view address, const std::optional<RequestPlace>& previous) {
  RequestPlace place;
  place.scheme = "http";
  place.port = kHttpPort;
  place.port_text = std::to_string(kHttpPort);
  std::string_view base = "/";
  if (previous) {
    place.host = previous->host;
    // A previous port carries over unless it was 443 or absent; in those cases the default port 80
    // stays.
    if (previous->port != kHttpsPort && HasPort(*previous)) {
      place.port = previous->port;
      place.port_text = previous->port_text;
    }
    base = CookiePath(previous->target);
  }
  const std::string_view path = WithoutFragment(address);
  // Example: previous target "/a/b.html?x=1" and address "c.html#top" give base "/a/" and target
  // "/a/c.html".
  place.target = path.starts_with('/') ? std::string(path) : std::string(base) + std::string(path);
  return place;
}

}  // namespace

bool IsHttps(std::string_view scheme) { return ascii::EqualsIgnoringCase(scheme, "https"); }

std::string_view CookiePath(std::string_view target) {
  const std::string_view before_query = target.substr(0, target.find('?'));
  const std::size_t last_slash = before_query.rfind('/');
  // The query is cut before the last slash is sought, so "/a/b?c/d" gives "/a/"; a target with no
  // "/" before its query gives "/".
  return last_slash == std::string_view::npos ? std::string_view("/")
                                              : before_query.substr(0, last_slash + 1);
}

bool HasPort(const RequestPlace& place) { return !place.port_text.empty(); }

RequestPlace PlaceOfAddress(std::string_view written, const std::optional<RequestPlace>& previous) {
  const std::string address = WithForwardSlashes(written);
  const std::size_t scheme_end = address.find(kSchemeEnd);
  if (scheme_end == std::string::npos) return Relative(address, previous);

  RequestPlace place;
  place.scheme = address.substr(0, scheme_end);
  const std::string_view rest = std::string_view(address).substr(scheme_end + kSchemeEnd.size());
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  const std::size_t at = authority.find('@');
  // Everything up to the first "@" counts as the user part and is dropped.
  if (at != std::string_view::npos) authority = authority.substr(at + 1);

  const std::size_t colon = authority.find(':');
  // Without a ":" the whole authority is the host and the port stays empty.
  place.host = std::string(authority.substr(0, colon));
  const std::string_view port =
      colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
  place.target = slash == std::string_view::npos ? std::string("/")
                                                 : std::string(WithoutFragment(rest.substr(slash)));

  if (!port.empty()) {
    place.port_text = std::string(port);
    place.port = PortNumber(port);
  } else if (ascii::EqualsIgnoringCase(place.scheme, "http")) {
    place.port = kHttpPort;
  } else if (IsHttps(place.scheme)) {
    place.port = kHttpsPort;
  } else {
    // Port 0 and an empty port_text, so HasPort is false.
    return place;  // no port to go to
  }
  if (port.empty()) place.port_text = std::to_string(place.port);
  return place;
}

RequestPlace SplitAddress(std::string_view address, const std::optional<RequestPlace>& previous) {
  RequestPlace place = PlaceOfAddress(address, previous);
  if (!HasPort(place)) throw EIdUnknownProtocol();
  return place;
}

}  // namespace platform::http
