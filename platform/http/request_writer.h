#pragma once

#include <string>
#include <string_view>

#include "platform/http/address.h"

namespace platform::http {

// Returns the header line "name: value", folded when it is longer than the
// fold length: it is broken at a blank or tab (which the line break takes
// the place of) or behind a comma, and every continuation line begins with
// one blank. No line end follows the last piece.
std::string HeaderLine(std::string_view name, std::string_view value);

// Returns the "Host" value: the host as written, with ":" and the port
// behind it when the port as written is other than "80".
std::string HostValue(const RequestPlace& place);

// Returns the whole GET request for the place: request line, the header
// lines and the empty line, each ended by CR LF. `cookie` is the "Cookie"
// value; the header is left out when it is empty. Every other byte goes out
// as it stands, but a CR, LF or NUL byte in the target, the "Host" value or
// the "Cookie" value would let whoever wrote it add lines or requests of
// their own: such a request is never made, and EUnsafeRequest names the part
// and the byte.
std::string GetRequest(const RequestPlace& place, std::string_view cookie);

}  // namespace platform::http
