#pragma once

#include <string>
#include <string_view>

namespace platform::ascii {

// Returns the text without the blanks (spaces and tabs) at its start and end.
std::string_view TrimBlanks(std::string_view text);

// Returns the text with every ASCII capital letter made small.
std::string ToLowerAscii(std::string_view text);

// Returns whether the two texts are equal when ASCII letter case is ignored.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Returns whether the text is a dotted IPv4 number: four decimal numbers from
// 0 to 255, of one to three digits each, joined by ".".
bool IsDottedIpv4(std::string_view text);

}  // namespace platform::ascii
