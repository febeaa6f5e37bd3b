#include "platform/codepage/narrowing.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace platform::codepage {
namespace {

static_assert(std::endian::native == std::endian::little,
              "a narrowing table entry holds its first byte lowest");

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string NarrowWith(const CodePageTables& tables, std::u16string_view text) {
  // Room for the longest form of every unit and for the whole entry that each
  // step stores before it moves on by the entry's count.
  std::string narrow(text.size() * tables.longest_narrow + sizeof(std::uint32_t), '\0');
  char* out = narrow.data();
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size; ++at) {
    const char16_t unit = text[at];
    if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
      continue;
    }
    const std::uint32_t entry = tables.narrow[unit];
    const std::size_t count = NarrowCount(entry);
    if (count > 0) {
      std::memcpy(out, &entry, sizeof entry);  // little-endian: first byte first
      out += count;
      continue;
    }
    // A surrogate, whose character no code page here has: the default
    // character stands for the whole character (both units of a pair) and
    // for a lone or cut one.
    if (IsHighSurrogate(unit) && at + 1 < size && IsLowSurrogate(text[at + 1])) ++at;
    *out++ = static_cast<char>(CodePageTables::kDefaultCharacter);
  }
  narrow.resize(static_cast<std::size_t>(out - narrow.data()));
  return narrow;
}

}  // namespace platform::codepage
