#include "platform/codepage/widening.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::codepage {
namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';
constexpr std::size_t kBlock = 16;

// Widens the one character at `at` and returns the index behind it. A lead
// byte before a byte that cannot follow it, or at the end, is a replacement
// character of its own, and that next byte is read again by itself.
std::size_t WidenCharacter(const CodePageTables& tables, const unsigned char* bytes, std::size_t at,
                           std::size_t size, char16_t*& out) {
  const unsigned char byte = bytes[at];
  if (!tables.lead[byte]) {
    *out++ = tables.single[byte];
    return at + 1;
  }
  if (at + 1 < size) {
    const char16_t unit = tables.pairs[byte * 256u + bytes[at + 1]];
    if (unit != CodePageTables::kNoPair) {
      *out++ = unit;
      return at + 2;
    }
  }
  *out++ = kReplacementCharacter;
  return at + 1;
}

#if defined(__SSE2__)
// Widens blocks of sixteen bytes while they begin with ASCII or are lead bytes
// only, and returns the index where neither holds (or of one of the last
// fifteen bytes). `at` stands at the start of a character throughout.
std::size_t WidenBlocks(const CodePageTables& tables, const unsigned char* bytes, std::size_t at,
                        std::size_t size, char16_t*& out) {
  const __m128i zero = _mm_setzero_si128();
  // Bytes above 0x80 are negative as signed chars, so the range test is two
  // signed comparisons against the range's bounds widened by one.
  const bool lead_runs = tables.leads_follow_leads && tables.lead_is_one_range;
  const __m128i below = _mm_set1_epi8(static_cast<char>(tables.lead_first - 1));
  const __m128i above = _mm_set1_epi8(static_cast<char>(tables.lead_last + 1));
  while (at + kBlock <= size) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
    if ((high & 1) == 0) {
      // An ASCII prefix, all sixteen stored: the units behind the prefix are
      // overwritten next, and `out` has room for one unit per byte.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
      const std::size_t ascii =
          high == 0 ? kBlock : static_cast<std::size_t>(std::countr_zero(high));
      at += ascii;
      out += ascii;
      continue;
    }
    if (!lead_runs) return at;
    const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(block, below), _mm_cmplt_epi8(block, above));
    const auto leads = static_cast<unsigned>(_mm_movemask_epi8(lead));
    // A run of lead bytes from a character's start is pairs, but for its last
    // byte when the run is odd: that one depends on the byte behind the run.
    const std::size_t run =
        leads == 0xFFFF ? kBlock : static_cast<std::size_t>(std::countr_one(leads));
    if (run < 2) return at;
    // All eight pairs of the block are looked up, the units of those behind
    // the run only to be overwritten next: any two bytes index the table, and
    // `out` has room for them as it does for the ASCII stores above.
    alignas(16) std::uint16_t index[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(index),
                    _mm_or_si128(_mm_slli_epi16(block, 8), _mm_srli_epi16(block, 8)));
    const char16_t* const pairs = tables.pairs.data();
    for (std::size_t i = 0; i < 8; ++i) out[i] = pairs[index[i]];
    out += run / 2;
    at += run & ~std::size_t{1};
  }
  return at;
}
#else
std::size_t WidenBlocks(const CodePageTables&, const unsigned char*, std::size_t at, std::size_t,
                        char16_t*&) {
  return at;
}
#endif

}  // namespace

std::u16string WidenWith(const CodePageTables& tables, std::string_view text) {
  std::u16string wide(text.size(), u'\0');
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  char16_t* out = wide.data();
  std::size_t at = 0;
  while (at < size) {
    at = WidenBlocks(tables, bytes, at, size, out);
    if (at < size) at = WidenCharacter(tables, bytes, at, size, out);
  }
  wide.resize(static_cast<std::size_t>(out - wide.data()));
  return wide;
}

}  // namespace platform::codepage
