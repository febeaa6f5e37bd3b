#pragma once

#include <functional>

namespace codepage {

// Calls `cell` for each of the 1,894 cells of code page 936's three
// user-defined areas with its two bytes and the Private Use Area unit Windows
// gives it: AAA1–AFFE to U+E000…U+E233, F8A1–FEFE to U+E234…U+E4C5 and
// A140–A7A0 to U+E4C6…U+E765, row by row, second bytes in order, 0x7F skipped.
// glibc's converter has none of these cells.
void ForEachGbkUserDefinedCell(
    const std::function<void(unsigned char lead, unsigned char second, char16_t unit)>& cell);

}  // namespace codepage
