#include "collector/text/text_between.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/codepage/codepage.h"

namespace collector::text {
namespace {

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;
#endif

// The part of a text in front of its first NUL byte.
std::string_view BeforeNul(std::string_view text) {
  if (text.empty()) return text;
  const void* nul = std::memchr(text.data(), '\0', text.size());
  if (nul == nullptr) return text;
  return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
}

// Byte range: `count` bytes of `text` from the 1-based position `index`.
// An index below 1 counts as 1 without shortening the count; an index past the
// end, or a count of 0 or less, gives nothing; the count stops at the end.
std::string_view ByteRange(std::string_view text, std::ptrdiff_t index, std::ptrdiff_t count) {
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  if (index < 1) index = 1;
  if (index > size || count <= 0) return {};
  const std::ptrdiff_t available = size - index + 1;
  return text.substr(static_cast<std::size_t>(index - 1),
                     static_cast<std::size_t>(count < available ? count : available));
}

// Returns the first position at or behind `from` where `marker` (two bytes
// or more) stands in `text`, or npos. Blocks of sixteen positions are tested
// for the marker's first two bytes at once: in a review page the end marker's
// first byte closes every object, its first two bytes together stand almost
// only where the marker does.
std::size_t FindLongMarker(std::string_view text, std::string_view marker, std::size_t from) {
  const std::size_t size = text.size();
  const std::size_t marker_size = marker.size();
  if (marker_size > size) return std::string_view::npos;
  const std::size_t last_start = size - marker_size;
  const char* const data = text.data();
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(marker[0]);
  const __m128i second = _mm_set1_epi8(marker[1]);
  // Each block reads the sixteen bytes from `at` and those from `at + 1`,
  // so it needs at + 17 <= size; marker_size >= 2 keeps both in the text.
  while (at + kBlock + 1 <= size && at <= last_start) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
    while (candidates != 0) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(candidates));
      if (candidate > last_start) return std::string_view::npos;
      if (std::memcmp(data + candidate + 2, marker.data() + 2, marker_size - 2) == 0) {
        return candidate;
      }
      candidates &= candidates - 1;
    }
    at += kBlock;
  }
#endif
  if (at > last_start) return std::string_view::npos;
  return text.find(marker, at);
}

// Returns the first position at or behind `from` where `marker` stands.
std::size_t FindBytes(std::string_view text, std::string_view marker, std::size_t from) {
  if (marker.size() < 2) return text.find(marker, from);
  return FindLongMarker(text, marker, from);
}

// FindMarker for a text already cut at its first NUL.
std::size_t FindMarkerBeforeNul(std::string_view text, std::string_view marker) {
  marker = BeforeNul(marker);
  if (text.empty() || marker.empty()) return std::string_view::npos;

  const bool has_lead_bytes = platform::codepage::HasLeadBytes();
  // `boundary` is a position known to begin a character. The lead-byte run in
  // front of a candidate is counted back no further than it, so every byte is
  // looked at a bounded number of times however many candidates there are.
  std::size_t boundary = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t at = FindBytes(text, marker, from);
    if (at == std::string_view::npos) return at;
    if (!has_lead_bytes) return at;

    if (platform::codepage::LeadBytesBefore(text, at, boundary) % 2 == 0) return at;
    // `at` is the second byte of a character, so the byte behind it begins one.
    boundary = at + 1;
    from = at + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t FindMarker(std::string_view text, std::string_view marker) {
  return FindMarkerBeforeNul(BeforeNul(text), marker);
}

std::string_view CutBetween(std::string_view source, std::string_view start, std::string_view end) {
  const std::string_view searched = BeforeNul(source);
  const std::size_t found = FindMarkerBeforeNul(searched, start);
  // p: the 1-based position where the cut begins; the start marker's length
  // itself when the marker is absent.
  const auto start_length = static_cast<std::ptrdiff_t>(start.size());
  const std::ptrdiff_t p = found == std::string_view::npos
                               ? start_length
                               : static_cast<std::ptrdiff_t>(found) + 1 + start_length;
  const std::string_view rest = ByteRange(source, p, static_cast<std::ptrdiff_t>(source.size()));
  // A source without NUL has none in its rest: no second look for one.
  const std::size_t end_at =
      FindMarkerBeforeNul(searched.size() == source.size() ? rest : BeforeNul(rest), end);
  // q - 1 bytes, q being the end marker's 1-based position in rest.
  const std::ptrdiff_t count =
      end_at == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(end_at);
  return ByteRange(source, p, count);
}

std::string TextBetween(std::string_view source, std::string_view start, std::string_view end) {
  return std::string(CutBetween(source, start, end));
}

}  // namespace collector::text
