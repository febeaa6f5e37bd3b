#include "codepage/codepage.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "codepage/iconv_converter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codepage {
namespace {

static_assert(std::endian::native == std::endian::little,
              "UTF-16 text is exchanged with iconv as UTF-16LE");

constexpr char kUtf16[] = "UTF-16LE";
constexpr char16_t kReplacementCharacter = u'\uFFFD';
constexpr char kDefaultCharacter = '?';

// The code page in force and what is derived from it.
struct CodePageInfo {
  unsigned number = 0;
  std::string iconv_name;
  std::array<bool, 256> lead{};
  bool has_lead = false;
  // When the lead bytes are one range of high bytes (as in 936, 949 and 950),
  // runs of them can be measured sixteen bytes at a time.
  bool lead_is_one_range = false;
  unsigned char lead_first = 0;
  unsigned char lead_last = 0;
  unsigned generation = 0;  // changes with every SetCodePage
};

std::string IconvName(unsigned number) { return "CP" + std::to_string(number); }

// Asks the converter which bytes open a character that needs a second byte:
// a lone byte that iconv reports as an incomplete sequence is a lead byte.
std::array<bool, 256> LeadBytesOf(const std::string& iconv_name) {
  std::array<bool, 256> lead{};
  IconvConverter probe(kUtf16, iconv_name.c_str());
  for (unsigned value = 0x80; value <= 0xFF; ++value) {
    const char byte = static_cast<char>(value);
    const char* in = &byte;
    std::size_t in_left = 1;
    char buffer[8];
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    lead[value] = probe.Convert(in, in_left, out, out_left) ==
                  IconvConverter::Result::kIncomplete;
    probe.Reset();
  }
  return lead;
}

CodePageInfo Describe(unsigned number, unsigned generation) {
  CodePageInfo info;
  info.number = number;
  info.iconv_name = IconvName(number);
  if (!IconvConverter(kUtf16, info.iconv_name.c_str()).valid() ||
      !IconvConverter(info.iconv_name.c_str(), kUtf16).valid()) {
    throw std::invalid_argument("no converter for code page " + std::to_string(number));
  }
  info.lead = LeadBytesOf(info.iconv_name);
  int ranges = 0;
  for (unsigned value = 0; value < 256; ++value) {
    if (!info.lead[value]) continue;
    if (!info.has_lead) info.lead_first = static_cast<unsigned char>(value);
    if (value == 0 || !info.lead[value - 1]) ++ranges;
    info.lead_last = static_cast<unsigned char>(value);
    info.has_lead = true;
  }
  info.lead_is_one_range = ranges == 1 && info.lead_first > 0x80;
  info.generation = generation;
  return info;
}

CodePageInfo& Current() {
  static CodePageInfo info = Describe(kDefaultCodePage, 1);
  return info;
}

// The two iconv handles of this thread, reopened when the code page changes.
struct Converters {
  unsigned generation = 0;
  IconvConverter widen;
  IconvConverter narrow;
};

Converters& ConvertersInForce() {
  thread_local Converters converters;
  const CodePageInfo& info = Current();
  if (converters.generation != info.generation) {
    converters.widen = IconvConverter(kUtf16, info.iconv_name.c_str());
    converters.narrow = IconvConverter(info.iconv_name.c_str(), kUtf16);
    converters.generation = info.generation;
  }
  return converters;
}

bool IsAscii(unsigned char byte) { return byte < 0x80; }

// Widens one run of non-ASCII characters into `out`, which has room for one
// unit per byte. Returns the number of units written.
std::size_t WidenRun(IconvConverter& converter, const char* in, std::size_t in_left,
                     char16_t* out) {
  char* out_bytes = reinterpret_cast<char*>(out);
  std::size_t out_left = in_left * sizeof(char16_t);
  const std::size_t room = out_left;
  while (in_left > 0) {
    const auto result = converter.Convert(in, in_left, out_bytes, out_left);
    // kFull cannot happen: no character gives more than one unit per byte.
    if (result == IconvConverter::Result::kDone || result == IconvConverter::Result::kFull) break;
    // An invalid byte or a text that ends inside a character: one replacement
    // character for the byte, then go on behind it.
    converter.Reset();
    std::memcpy(out_bytes, &kReplacementCharacter, sizeof kReplacementCharacter);
    out_bytes += sizeof kReplacementCharacter;
    out_left -= sizeof kReplacementCharacter;
    ++in;
    --in_left;
  }
  return (room - out_left) / sizeof(char16_t);
}

// Appends one run of non-ASCII units, narrowed, to `out`.
void NarrowRun(IconvConverter& converter, std::u16string_view run, std::string& out) {
  const char* in = reinterpret_cast<const char*>(run.data());
  std::size_t in_left = run.size() * sizeof(char16_t);
  // Two bytes per unit is enough for every code page with at most
  // double-byte characters; kFull below covers any other.
  std::size_t used = out.size();
  out.resize(used + run.size() * 2 + 4);
  while (in_left > 0) {
    char* out_bytes = out.data() + used;
    std::size_t out_left = out.size() - used;
    const auto result = converter.Convert(in, in_left, out_bytes, out_left);
    used = out.size() - out_left;
    if (result == IconvConverter::Result::kDone) break;
    if (result == IconvConverter::Result::kFull) {
      out.resize(out.size() * 2);
      continue;
    }
    // A character the code page lacks, or a lone or cut surrogate: the default
    // character stands for the whole character (both units of a pair).
    converter.Reset();
    char16_t unit;
    std::memcpy(&unit, in, sizeof unit);
    std::size_t units = 1;
    if (unit >= 0xD800 && unit <= 0xDBFF && in_left >= 2 * sizeof unit) {
      char16_t next;
      std::memcpy(&next, in + sizeof unit, sizeof next);
      if (next >= 0xDC00 && next <= 0xDFFF) units = 2;
    }
    in += units * sizeof unit;
    in_left -= units * sizeof unit;
    if (used == out.size()) out.resize(out.size() * 2);
    out[used++] = kDefaultCharacter;
  }
  out.resize(used);
}

}  // namespace

void SetCodePage(unsigned number) {
  CodePageInfo& info = Current();
  info = Describe(number, info.generation + 1);
}

unsigned CodePage() { return Current().number; }

bool IsLeadByte(unsigned char byte) { return Current().lead[byte]; }

bool HasLeadBytes() { return Current().has_lead; }

std::u16string Widen(std::string_view text) {
  std::u16string wide(text.size(), u'\0');
  Converters& converters = ConvertersInForce();
  if (!converters.widen.valid()) return {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  std::size_t units = 0;
  while (at < text.size()) {
    // ASCII stands for itself in every code page this program uses; only the
    // runs in between go through iconv.
    while (at < text.size() && IsAscii(bytes[at])) wide[units++] = bytes[at++];
    const std::size_t run_start = at;
    while (at < text.size() && !IsAscii(bytes[at])) at += IsLeadByte(bytes[at]) ? 2 : 1;
    if (at > text.size()) at = text.size();
    if (at > run_start) {
      units += WidenRun(converters.widen, text.data() + run_start, at - run_start,
                        wide.data() + units);
    }
  }
  wide.resize(units);
  return wide;
}

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  Converters& converters = ConvertersInForce();
  if (!converters.narrow.valid()) return {};
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] < 0x80) narrow.push_back(static_cast<char>(text[at++]));
    const std::size_t run_start = at;
    while (at < text.size() && text[at] >= 0x80) ++at;
    if (at > run_start) NarrowRun(converters.narrow, text.substr(run_start, at - run_start), narrow);
  }
  return narrow;
}

std::string Gbk(std::u16string_view text) {
  thread_local IconvConverter to_gbk("CP936", kUtf16);
  std::string bytes;
  NarrowRun(to_gbk, text, bytes);
  return bytes;
}

std::string DecimalText(std::int32_t value) {
  char digits[12];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  static_cast<void>(error);  // eleven characters always suffice
  return std::string(digits, end);
}

std::size_t LeadBytesBefore(std::string_view text, std::size_t index, std::size_t limit) {
  const CodePageInfo& info = Current();
  if (!info.has_lead) return 0;
  std::size_t at = index;
#if defined(__SSE2__)
  if (info.lead_is_one_range) {
    // Bytes above 0x80 are negative as signed chars, so the range test is two
    // signed comparisons against the range's bounds widened by one.
    const __m128i below = _mm_set1_epi8(static_cast<char>(info.lead_first - 1));
    const __m128i above = _mm_set1_epi8(static_cast<char>(info.lead_last + 1));
    while (at >= limit + 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at - 16));
      const __m128i lead = _mm_and_si128(_mm_cmpgt_epi8(block, below), _mm_cmplt_epi8(block, above));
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
  return IsLeadByte(static_cast<unsigned char>(text[index])) ? ByteKind::kFirst
                                                             : ByteKind::kSingle;
}

}  // namespace codepage
