#pragma once

// Character classes shared by the reader and the integer reading.
namespace platform::json::detail {

// Returns whether the unit is a decimal digit.
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Returns the value of one hexadecimal digit, or -1 for any other unit.
inline int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace platform::json::detail
