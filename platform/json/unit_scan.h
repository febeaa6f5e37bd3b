#pragma once

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finding one of a few units in UTF-16 text, eight units at a time where the
// processor allows: the reader spends most of its time looking for the end of
// the text and the end of each string. Inline, since most strings are short
// and a call would cost more than the search.
namespace platform::json::detail {

#if defined(__SSE2__)
// Units per 16-byte block.
inline constexpr long kBlockUnits = 8;

// Returns the position of the first unit marked in a byte mask of equal
// units, which marks both bytes of each.
inline const char16_t* FirstMarked(const char16_t* block, int mask) {
  return block + std::countr_zero(static_cast<unsigned>(mask)) / 2;
}
#endif

// Returns the first position in [first, last) that holds `unit`, or `last`.
inline const char16_t* FindUnit(const char16_t* first, const char16_t* last, char16_t unit) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
  for (; last - first >= kBlockUnits; first += kBlockUnits) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted));
    if (mask != 0) return FirstMarked(first, mask);
  }
#endif
  while (first != last && *first != unit) ++first;
  return first;
}

// Returns the first position in [first, last) that holds `a` or `b`, or `last`.
inline const char16_t* FindEitherUnit(const char16_t* first, const char16_t* last, char16_t a,
                                      char16_t b) {
#if defined(__SSE2__)
  const __m128i wanted_a = _mm_set1_epi16(static_cast<short>(a));
  const __m128i wanted_b = _mm_set1_epi16(static_cast<short>(b));
  for (; last - first >= kBlockUnits; first += kBlockUnits) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
    const int mask = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi16(block, wanted_a), _mm_cmpeq_epi16(block, wanted_b)));
    if (mask != 0) return FirstMarked(first, mask);
  }
#endif
  while (first != last && *first != a && *first != b) ++first;
  return first;
}

}  // namespace platform::json::detail
