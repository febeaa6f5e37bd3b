#pragma once

#include <string>
#include <string_view>

#include "platform/codepage/code_page_tables.h"

namespace platform::codepage {

// Returns the 8-bit form of `text` in the code page of `tables`: "?" for each
// character the code page lacks, a lone surrogate or a whole pair included.
std::string NarrowWith(const CodePageTables& tables, std::u16string_view text);

}  // namespace platform::codepage
