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

// Bytes of room on the stack for narrowing a short text.
constexpr std::size_t kShortTextRoom = 128;

// Narrows `text` into `out`, which has room for the longest form of every
// unit and for the whole entry that each step stores before it moves on by
// the entry's count; returns the number of bytes written.
std::size_t NarrowInto(const CodePageTables& tables, std::u16string_view text, char* out) {
  char* const first = out;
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
  return static_cast<std::size_t>(out - first);
}

}  // namespace

std::string NarrowWith(const CodePageTables& tables, std::u16string_view text) {
  const std::size_t room = text.size() * tables.longest_narrow + sizeof(std::uint32_t);
  // A short text (a user id, a nickname) is narrowed on the stack first, so
  // that the string is made at its own size: the worst case's room would
  // often put it on the heap.
  if (room <= kShortTextRoom) {
    char buffer[kShortTextRoom];
    return std::string(buffer, NarrowInto(tables, text, buffer));
  }
  std::string narrow(room, '\0');
  narrow.resize(NarrowInto(tables, text, narrow.data()));
  return narrow;
}

}  // namespace platform::codepage
