#include "codepage/codepage.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <memory>

#include "codepage/code_page_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codepage {
namespace {

static_assert(std::endian::native == std::endian::little,
              "a narrowing table entry holds its first byte lowest");

constexpr char16_t kReplacementCharacter = u'\uFFFD';
constexpr char kDefaultCharacter = '?';

const CodePageTables& GbkTables() {
  static const CodePageTables tables = BuildCodePageTables(kDefaultCodePage);
  return tables;
}

// The code page in force: 936's tables, or another code page's, owned here.
struct InForce {
  const CodePageTables* tables = &GbkTables();
  std::unique_ptr<const CodePageTables> other;
};

InForce& Current() {
  static InForce in_force;
  return in_force;
}

const CodePageTables& Tables() { return *Current().tables; }

bool IsAscii(unsigned char byte) { return byte < 0x80; }

// Widens the ASCII bytes from `at` on, sixteen at a time, and returns the index
// of the first byte that is not ASCII (or of one of the last fifteen bytes).
// A block is stored whole even when it ends in other bytes: the units behind
// its ASCII part are overwritten next, and `out` has room for one unit per
// byte, so the store stays inside it.
std::size_t WidenAsciiBlocks(const unsigned char* bytes, std::size_t at, std::size_t size,
                             char16_t*& out) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (at + 16 <= size) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block));
    const std::size_t ascii = high == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(high));
    at += ascii;
    out += ascii;
    if (ascii < 16) break;
  }
#else
  static_cast<void>(size);
#endif
  return at;
}

std::u16string WidenWith(const CodePageTables& tables, std::string_view text) {
  std::u16string wide(text.size(), u'\0');
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  char16_t* out = wide.data();
  std::size_t at = 0;
  while (at < size) {
    at = WidenAsciiBlocks(bytes, at, size, out);
    // Up to the next ASCII byte, or to the end when fewer than sixteen remain.
    while (at < size) {
      const unsigned char byte = bytes[at];
      if (IsAscii(byte)) {
        *out++ = byte;
        ++at;
        if (at + 16 <= size) break;
      } else if (!tables.lead[byte]) {
        *out++ = tables.single[byte];
        ++at;
      } else if (at + 1 < size) {
        // A lead byte before a byte that cannot follow it is no character; that
        // byte is read again on its own.
        const char16_t unit = tables.pairs[byte * 256u + bytes[at + 1]];
        const bool pair = unit != CodePageTables::kNoPair;
        *out++ = pair ? unit : kReplacementCharacter;
        at += pair ? 2 : 1;
      } else {
        *out++ = kReplacementCharacter;  // a lead byte ends the text
        ++at;
      }
    }
  }
  wide.resize(static_cast<std::size_t>(out - wide.data()));
  return wide;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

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
    // A character the code page lacks, or a lone or cut surrogate: the default
    // character stands for the whole character (both units of a pair).
    if (IsHighSurrogate(unit) && at + 1 < size && IsLowSurrogate(text[at + 1])) ++at;
    *out++ = kDefaultCharacter;
  }
  narrow.resize(static_cast<std::size_t>(out - narrow.data()));
  return narrow;
}

}  // namespace

void SetCodePage(unsigned number) {
  InForce& in_force = Current();
  if (number == kDefaultCodePage) {
    in_force.tables = &GbkTables();
    in_force.other.reset();
    return;
  }
  auto tables = std::make_unique<const CodePageTables>(BuildCodePageTables(number));
  in_force.tables = tables.get();
  in_force.other = std::move(tables);
}

unsigned CodePage() { return Tables().number; }

bool IsLeadByte(unsigned char byte) { return Tables().lead[byte]; }

bool HasLeadBytes() { return Tables().has_lead; }

std::u16string Widen(std::string_view text) { return WidenWith(Tables(), text); }

std::string Narrow(std::u16string_view text) { return NarrowWith(Tables(), text); }

std::string Gbk(std::u16string_view text) { return NarrowWith(GbkTables(), text); }

std::string DecimalText(std::int32_t value) {
  char digits[12];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  static_cast<void>(error);  // eleven characters always suffice
  return std::string(digits, end);
}

std::size_t LeadBytesBefore(std::string_view text, std::size_t index, std::size_t limit) {
  const CodePageTables& info = Tables();
  if (!info.has_lead) return 0;
  std::size_t at = index;
#if defined(__SSE2__)
  if (info.lead_is_one_range) {
    // Bytes above 0x80 are negative as signed chars, so the range test is two
    // signed comparisons against the range's bounds widened by one.
    const __m128i below = _mm_set1_epi8(static_cast<char>(info.lead_first - 1));
    const __m128i above = _mm_set1_epi8(static_cast<char>(info.lead_last + 1));
    while (at >= limit + 16) {
      const __m128i block =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at - 16));
      const __m128i lead =
          _mm_and_si128(_mm_cmpgt_epi8(block, below), _mm_cmplt_epi8(block, above));
      if (_mm_movemask_epi8(lead) != 0xFFFF) break;
      at -= 16;
    }
  }
#endif
  while (at > limit && info.lead[static_cast<unsigned char>(text[at - 1])]) --at;
  return index - at;
}

ByteKind KindOfByte(std::string_view text, std::size_t index) {
  if (!HasLeadBytes()) return ByteKind::kSingle;
  if (LeadBytesBefore(text, index) % 2 == 1) return ByteKind::kSecond;
  return IsLeadByte(static_cast<unsigned char>(text[index])) ? ByteKind::kFirst : ByteKind::kSingle;
}

}  // namespace codepage
