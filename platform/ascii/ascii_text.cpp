/*
 * Case folding, blank trimming and a dotted-IPv4 check that look only at ASCII, so bytes of 0x80
 * and above pass through unchanged and compare only to themselves. Nothing here depends on the
 * locale.
 */
#include "platform/ascii/ascii_text.h"

namespace platform::ascii {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only 'A' to 'Z' change, so a lead or second byte of a double-byte character is never altered.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool IsDottedIpv4(std::string_view text) {
  int parts = 0;
  while (true) {
    std::size_t digits = 0;
    int number = 0;
    while (digits < text.size() && IsDigit(text[digits])) {
      number = number * 10 + (text[digits] - '0');
      // Stops at a fourth digit, so number never grows beyond 999 and cannot overflow.
      if (++digits > 3) return false;
    }
    if (digits == 0 || number > 255) return false;
    ++parts;
    text.remove_prefix(digits);
    if (text.empty()) return parts == 4;
    // After the fourth number only the end of the text may follow.
    if (text.front() != '.' || parts == 4) return false;
    text.remove_prefix(1);
  }
}

}  // namespace platform::ascii
