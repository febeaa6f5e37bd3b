#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace collector::text {

// Returns the 0-based index of the first occurrence of `marker` in `text`, or
// npos. Only the bytes in front of the first NUL of either take part, and a
// match that begins on the second byte of a double-byte character does not
// count. Runs in time linear in the text.
std::size_t FindMarker(std::string_view text, std::string_view marker);

// Returns the bytes that follow the first occurrence of `start` in `source`,
// up to and not including the first occurrence of `end` behind it; empty when
// no `end` follows. When `start` does not occur, the cut begins at the byte
// whose 1-based position equals the length of `start`. Never fails.
std::string TextBetween(std::string_view source, std::string_view start, std::string_view end);

// Returns the bytes TextBetween returns, as a view into `source`.
std::string_view CutBetween(std::string_view source, std::string_view start, std::string_view end);

}  // namespace collector::text
