#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace codepage {

// Everything a conversion needs to know of one code page, asked of iconv once
// so that widening and narrowing are table look-ups and call nothing per
// character.
struct CodePageTables {
  // What the pair table holds for a lead byte and a byte that cannot follow
  // it: the lead byte is then a character by itself. U+FFFF is no character.
  static constexpr char16_t kNoPair = u'\uFFFF';

  unsigned number = 0;

  // The bytes that begin a double-byte character.
  std::array<bool, 256> lead{};
  bool has_lead = false;
  // When the lead bytes are one range of high bytes (as in 936, 949 and 950),
  // runs of them can be measured sixteen bytes at a time.
  bool lead_is_one_range = false;
  unsigned char lead_first = 0;
  unsigned char lead_last = 0;

  // The unit of each byte that is not a lead byte; U+FFFD where the code page
  // has no character.
  std::array<char16_t, 256> single{};

  // The unit of the pair lead × second at index lead * 256 + second: U+FFFD
  // where the code page has no character, kNoPair where `second` lies outside
  // the bytes that may follow a lead byte. Empty without lead bytes.
  std::vector<char16_t> pairs;

  // The bytes of each UTF-16 unit, packed as NarrowBytes does; 0 where the code
  // page lacks the character and for every surrogate.
  std::vector<std::uint32_t> narrow;
  // The most bytes one unit narrows to.
  std::size_t longest_narrow = 1;
};

// Packs up to three bytes and their count into one table entry.
constexpr std::uint32_t NarrowBytes(std::size_t count, const unsigned char* bytes) {
  std::uint32_t packed = static_cast<std::uint32_t>(count) << 24;
  for (std::size_t i = 0; i < count; ++i) packed |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return packed;
}

// Returns how many bytes a table entry holds (0: the code page lacks it).
constexpr std::size_t NarrowCount(std::uint32_t packed) { return packed >> 24; }

// Builds the tables of code page `number` (its Windows number) from glibc's
// converter "CP<number>". Each character is converted by itself and the
// converter is flushed behind it, so a converter that holds back a letter
// waiting for a combining mark (1255, 1258) gives every character alone and
// the tables keep no state between characters.
//
// Throws std::invalid_argument when the system has no converter for the code
// page, or when the code page does not fit these tables: ASCII not standing for
// itself, a character that widens to more than one UTF-16 unit or narrows to more than three bytes.
CodePageTables BuildCodePageTables(unsigned number);

}  // namespace codepage
