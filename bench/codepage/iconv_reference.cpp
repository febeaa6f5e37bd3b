/*
 * Converts between code page 936 bytes and UTF-16. ASCII is copied directly, and each run of
 * non-ASCII text goes to an iconv converter held in a function-local static, one for each
 * direction. IconvWiden writes its runs straight into a result sized in advance, while IconvNarrow
 * appends to a growing string. When the converter refuses a byte or unit, it is reset and one
 * replacement is written (U+FFFD when widening, '?' when narrowing), then conversion resumes one
 * position later.
 */
#include "bench/codepage/iconv_reference.h"

#include <cstring>

#include "platform/codepage/iconv_converter.h"

namespace codepage_bench {
namespace {

using platform::codepage::IconvConverter;

IconvConverter& Widener() {
  static IconvConverter converter("UTF-16LE", "CP936");
  return converter;
}

IconvConverter& Narrower() {
  static IconvConverter converter("CP936", "UTF-16LE");
  return converter;
}

// Lead bytes of a two-byte character in 936; IconvWiden steps two bytes over each one so that a
// run never ends inside a character.
bool IsLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

std::size_t WidenRun(const char* in, std::size_t in_left, char16_t* out) {
  IconvConverter& converter = Widener();
  char* out_bytes = reinterpret_cast<char*>(out);
  // Room for one unit per input byte, so a 4-byte run gets 8 bytes; the return value is the number
  // of units actually written.
  std::size_t out_left = in_left * sizeof(char16_t);
  const std::size_t room = out_left;
  while (in_left > 0) {
    // kFull cannot happen: no character gives more than one unit per byte.
    const auto result = converter.Convert(in, in_left, out_bytes, out_left);
    if (result == IconvConverter::Result::kDone || result == IconvConverter::Result::kFull) break;
    // Refused input: the converter is reset and one byte is skipped, so a bad lead byte does not
    // swallow the byte after it.
    converter.Reset();
    const char16_t replacement = u'\uFFFD';
    std::memcpy(out_bytes, &replacement, sizeof replacement);
    out_bytes += sizeof replacement;
    out_left -= sizeof replacement;
    ++in;
    --in_left;
  }
  return (room - out_left) / sizeof(char16_t);
}

void NarrowRun(std::u16string_view run, std::string& out) {
  IconvConverter& converter = Narrower();
  const char* in = reinterpret_cast<const char*>(run.data());
  std::size_t in_left = run.size() * sizeof(char16_t);
  std::size_t used = out.size();
  // Two bytes are reserved per unit, the most one character needs in 936.
  out.resize(used + run.size() * 2);
  while (in_left > 0) {
    char* out_bytes = out.data() + used;
    std::size_t out_left = out.size() - used;
    const auto result = converter.Convert(in, in_left, out_bytes, out_left);
    used = out.size() - out_left;
    if (result == IconvConverter::Result::kDone) break;
    converter.Reset();
    in += sizeof(char16_t);
    in_left -= sizeof(char16_t);
    // The refused unit's reserved two bytes leave room for this one '?'.
    out[used++] = '?';
  }
  // Drops the reserved bytes that were never written.
  out.resize(used);
}

}  // namespace

std::u16string IconvWiden(std::string_view text) {
  // Never too short, since no byte widens to more than one unit.
  std::u16string wide(text.size(), u'\0');
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = 0;
  std::size_t units = 0;
  while (at < text.size()) {
    while (at < text.size() && bytes[at] < 0x80) wide[units++] = bytes[at++];
    const std::size_t run_start = at;
    while (at < text.size() && bytes[at] >= 0x80) at += IsLead(bytes[at]) ? 2 : 1;
    // A lead byte as the last byte steps one past the end.
    if (at > text.size()) at = text.size();
    if (at > run_start) units += WidenRun(text.data() + run_start, at - run_start, &wide[units]);
  }
  wide.resize(units);
  return wide;
}

std::string IconvNarrow(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] < 0x80) narrow.push_back(static_cast<char>(text[at++]));
    const std::size_t run_start = at;
    while (at < text.size() && text[at] >= 0x80) ++at;
    if (at > run_start) NarrowRun(text.substr(run_start, at - run_start), narrow);
  }
  return narrow;
}

}  // namespace codepage_bench
