#pragma once

#include <string>
#include <string_view>

#include "platform/codepage/code_page_tables.h"

namespace platform::codepage {

// Returns the UTF-16 form of `text` in the code page of `tables`: one unit per
// character; U+FFFD for a lead byte that begins no pair and for every byte or
// pair the code page assigns nothing to.
std::u16string WidenWith(const CodePageTables& tables, std::string_view text);

}  // namespace platform::codepage
