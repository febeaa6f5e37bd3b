#pragma once

#include <string>
#include <string_view>

// The conversions as they were before the tables: runs of non-ASCII text handed
// to iconv, one replacement for each byte or character it refuses. Kept here
// only to measure the tables against.
namespace codepage_bench {

std::u16string IconvWiden(std::string_view text);
std::string IconvNarrow(std::u16string_view text);

}  // namespace codepage_bench
