#include "collector/text/text_between.h"

#include <cstring>

#include "platform/codepage/codepage.h"

namespace collector::text {
namespace {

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

}  // namespace

std::size_t FindMarker(std::string_view text, std::string_view marker) {
  text = BeforeNul(text);
  marker = BeforeNul(marker);
  if (text.empty() || marker.empty()) return std::string_view::npos;

  const bool has_lead_bytes = platform::codepage::HasLeadBytes();
  // `boundary` is a position known to begin a character. The lead-byte run in
  // front of a candidate is counted back no further than it, so every byte is
  // looked at a bounded number of times however many candidates there are.
  std::size_t boundary = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t at = text.find(marker, from);
    if (at == std::string_view::npos) return at;
    if (!has_lead_bytes) return at;

    if (platform::codepage::LeadBytesBefore(text, at, boundary) % 2 == 0) return at;
    // `at` is the second byte of a character, so the byte behind it begins one.
    boundary = at + 1;
    from = at + 1;
  }
  return std::string_view::npos;
}

std::string TextBetween(std::string_view source, std::string_view start, std::string_view end) {
  const std::size_t found = FindMarker(source, start);
  // p: the 1-based position where the cut begins; the start marker's length
  // itself when the marker is absent.
  const auto start_length = static_cast<std::ptrdiff_t>(start.size());
  const std::ptrdiff_t p = found == std::string_view::npos
                               ? start_length
                               : static_cast<std::ptrdiff_t>(found) + 1 + start_length;
  const std::string_view rest = ByteRange(source, p, static_cast<std::ptrdiff_t>(source.size()));
  const std::size_t end_at = FindMarker(rest, end);
  // q - 1 bytes, q being the end marker's 1-based position in rest.
  const std::ptrdiff_t count =
      end_at == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(end_at);
  return std::string(ByteRange(source, p, count));
}

}  // namespace collector::text
