#pragma once

#include <cstdint>

namespace http {

// Returns a loopback port that nothing listened on a moment ago.
std::uint16_t FreeLoopbackPort();

}  // namespace http
