#include "platform/codepage/codepage.h"

#include <charconv>
#include <memory>

#include "platform/codepage/code_page_tables.h"
#include "platform/codepage/narrowing.h"
#include "platform/codepage/widening.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::codepage {
namespace {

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

}  // namespace platform::codepage
