#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// 8-bit text is a std::string of bytes in the process's code page (it may hold
// NUL); UTF-16 text is a std::u16string. The code page is one value for the
// whole process, chosen at start-up before any window is built.
namespace codepage {

// The code page the program's own texts are written in (GBK as Windows has it).
inline constexpr unsigned kDefaultCodePage = 936;

// What one byte of an 8-bit text is, read from the text's first byte.
enum class ByteKind {
  kSingle,  // a character of its own
  kFirst,   // the first (lead) byte of a double-byte character
  kSecond,  // the second byte of a double-byte character
};

// Selects the process's 8-bit code page by its Windows number (936, 1252, ...)
// and builds its conversion tables from the system's converter (a few
// milliseconds; 936's are built once). Throws std::invalid_argument when the
// system has no converter for it or its characters do not fit the tables; the
// previous code page then stays in force.
void SetCodePage(unsigned number);

// Returns the code page in force.
unsigned CodePage();

// Returns whether the code page in force begins a double-byte character with
// this byte (0x81 to 0xFE for code page 936; none for 1252).
bool IsLeadByte(unsigned char byte);

// Returns whether the code page in force has any lead bytes at all.
bool HasLeadBytes();

// Returns the UTF-16 form of the whole text, one unit per character. A lead
// byte and a byte that may follow it (0x40-0x7E, 0x80-0xFE in 936) are one
// character, U+FFFD when the code page assigns none; a lead byte before any
// other byte or at the end gives U+FFFD and the next byte is read on its own,
// as is every byte that is no character. A NUL byte gives the unit 0. In 936
// the user-defined areas give the Private Use Area units Windows gives them.
// Never throws anything but std::bad_alloc.
std::u16string Widen(std::string_view text);

// Returns the 8-bit form of the whole text. A character the code page lacks,
// a lone surrogate included, becomes "?"; a surrogate pair is one character.
// In 936 the Private Use Area units of the user-defined areas give back their
// two bytes. Never throws anything but std::bad_alloc.
std::string Narrow(std::u16string_view text);

// Returns the code page 936 bytes of one of the program's own texts. Its
// literals are stored in 936 whatever code page is in force, so messages and
// markers keep their bytes when a test selects another code page.
std::string Gbk(std::u16string_view text);

// Returns the decimal text of the value: "-" for a negative value, digits, no
// leading zeros, independent of the locale.
std::string DecimalText(std::int32_t value);

// Returns how many lead bytes stand directly in front of the 0-based index,
// counting back no further than the index `limit`. An odd count makes the byte
// at `index` the second byte of a character when `limit` begins a character.
std::size_t LeadBytesBefore(std::string_view text, std::size_t index, std::size_t limit = 0);

// Returns what the byte at the 0-based index of the text is. Decided by the
// run of lead bytes directly in front of it, which gives the same answer as
// reading the characters from the text's first byte.
ByteKind KindOfByte(std::string_view text, std::size_t index);

}  // namespace codepage
