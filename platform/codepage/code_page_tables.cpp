/*
 * Asks iconv about each byte, each byte pair and each UTF-16 unit one at a time, and stores the
 * answers as flat look-up tables. BuildCodePageTables opens a widening and a narrowing converter
 * and fills the tables in a fixed order. Lead bytes come first, because the range summary, the
 * single-byte table and the pair table all read them. Any character the tables cannot represent
 * ends the build with std::invalid_argument.
 */
#include "codepage/code_page_tables.h"

#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "codepage/gbk_user_defined.h"
#include "codepage/iconv_converter.h"

namespace codepage {
namespace {

// iconv writes UTF-16LE bytes straight into char16_t arrays, which read correctly only on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "UTF-16 text is exchanged with iconv as UTF-16LE");

constexpr char kUtf16[] = "UTF-16LE";
constexpr char16_t kReplacementCharacter = u'\uFFFD';
constexpr unsigned kGbk = 936;
// A packed narrowing entry keeps its count in the top byte, which leaves room for three bytes.
constexpr std::size_t kMostNarrowBytes = 3;

[[noreturn]] void RefuseCodePage(unsigned number) {
  throw std::invalid_argument("code page " + std::to_string(number) +
                              " has characters these tables cannot hold");
}

// Asks the converter which bytes open a character that needs a second byte:
// a lone byte that iconv reports as an incomplete sequence is a lead byte.
std::array<bool, 256> LeadBytesOf(IconvConverter& widen) {
  // Bytes below 0x80 are never asked about and stay false; FillSingles later requires them to
  // stand for themselves.
  std::array<bool, 256> lead{};
  for (unsigned value = 0x80; value <= 0xFF; ++value) {
    const char byte = static_cast<char>(value);
    const char* in = &byte;
    std::size_t in_left = 1;
    char buffer[8];
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    lead[value] = widen.Convert(in, in_left, out, out_left) == IconvConverter::Result::kIncomplete;
    // A byte reported incomplete leaves the converter waiting for more, so without this reset the
    // next byte would be joined to it.
    widen.Reset();
  }
  return lead;
}

// Counts runs of consecutive lead bytes. For example, lead bytes 0x81 to 0xFE form one run with
// lead_first 0x81 and lead_last 0xFE.
void DescribeLeadRanges(CodePageTables& tables) {
  int ranges = 0;
  for (unsigned value = 0; value < 256; ++value) {
    if (!tables.lead[value]) continue;
    if (!tables.has_lead) tables.lead_first = static_cast<unsigned char>(value);
    if (value == 0 || !tables.lead[value - 1]) ++ranges;
    tables.lead_last = static_cast<unsigned char>(value);
    tables.has_lead = true;
  }
  // A run that starts at 0x80 is not treated as one range, so lead_first - 1 is still a high byte.
  tables.lead_is_one_range = ranges == 1 && tables.lead_first > 0x80;
}

// Returns the one unit that these bytes convert to alone, or nothing when the
// code page has no character for them.
std::optional<char16_t> WidenAlone(IconvConverter& widen, unsigned number, const char* bytes,
                                   std::size_t count) {
  char16_t units[4];
  const long written =
      widen.ConvertAlone(bytes, count, reinterpret_cast<char*>(units), sizeof units);
  // A negative count means the code page has no character for these bytes.
  if (written < 0) return std::nullopt;
  // Any count other than one unit, zero included, refuses the whole code page.
  if (written != sizeof(char16_t)) RefuseCodePage(number);
  return units[0];
}

void FillSingles(CodePageTables& tables, IconvConverter& widen) {
  for (unsigned value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    const auto unit =
        tables.lead[value] ? std::nullopt : WidenAlone(widen, tables.number, &byte, 1);
    tables.single[value] = unit.value_or(kReplacementCharacter);
    // The conversions pass ASCII through without looking it up.
    if (value < 0x80 && tables.single[value] != value) RefuseCodePage(tables.number);
  }
}

void FillPairs(CodePageTables& tables, IconvConverter& widen) {
  if (!tables.has_lead) return;
  // There are 65536 cells. For example, lead 0x81 followed by 0x40 is at index 33024 + 64 = 33088.
  tables.pairs.assign(256 * 256, CodePageTables::kNoPair);
  // A byte may follow a lead byte when it does so in some character.
  std::array<bool, 256> second{};
  for (unsigned lead = 0; lead < 256; ++lead) {
    if (!tables.lead[lead]) continue;
    for (unsigned next = 0; next < 256; ++next) {
      const char bytes[] = {static_cast<char>(lead), static_cast<char>(next)};
      const auto unit = WidenAlone(widen, tables.number, bytes, 2);
      if (!unit) continue;
      tables.pairs[lead * 256 + next] = *unit;
      second[next] = true;
    }
  }
  // User-defined cells fill only the pairs iconv left empty, so iconv's own characters win.
  if (tables.number == kGbk) {
    ForEachGbkUserDefinedCell([&tables](unsigned char lead, unsigned char next, char16_t unit) {
      char16_t& cell = tables.pairs[lead * 256u + next];
      if (cell == CodePageTables::kNoPair) cell = unit;
    });
  }
  // A lead byte and a byte that may follow it are one character even where the
  // code page assigns none.
  for (unsigned lead = 0; lead < 256; ++lead) {
    if (!tables.lead[lead]) continue;
    for (unsigned next = 0; next < 256; ++next) {
      char16_t& cell = tables.pairs[lead * 256 + next];
      // Only bytes that follow some lead byte somewhere get U+FFFD. Any other next byte keeps
      // kNoPair, so widening reads that byte again by itself.
      if (second[next] && cell == CodePageTables::kNoPair) cell = kReplacementCharacter;
    }
  }
}

void FillNarrow(CodePageTables& tables, IconvConverter& narrow) {
  tables.narrow.assign(0x10000, 0);
  for (unsigned value = 0; value < 0x10000; ++value) {
    // Surrogates convert to nothing alone; their entry stays 0, which narrowing treats as a
    // missing character.
    if (value >= 0xD800 && value <= 0xDFFF) continue;
    const char16_t unit = static_cast<char16_t>(value);
    unsigned char bytes[8];
    const long written = narrow.ConvertAlone(reinterpret_cast<const char*>(&unit), sizeof unit,
                                             reinterpret_cast<char*>(bytes), sizeof bytes);
    if (written <= 0) continue;
    const auto count = static_cast<std::size_t>(written);
    // Refuses the code page if a unit needs more than three bytes, or if an ASCII unit is not its
    // own single byte.
    if (count > kMostNarrowBytes || (value < 0x80 && (count != 1 || bytes[0] != value))) {
      RefuseCodePage(tables.number);
    }
    tables.narrow[value] = NarrowBytes(count, bytes);
    if (count > tables.longest_narrow) tables.longest_narrow = count;
  }
  if (tables.number == kGbk) {
    // These entries replace whatever iconv gave, so each user-defined unit narrows to its cell;
    // two bytes become the least longest_narrow.
    ForEachGbkUserDefinedCell([&tables](unsigned char lead, unsigned char second, char16_t unit) {
      const unsigned char bytes[] = {lead, second};
      tables.narrow[unit] = NarrowBytes(2, bytes);
    });
    if (tables.longest_narrow < 2) tables.longest_narrow = 2;
  }
}

}  // namespace

CodePageTables BuildCodePageTables(unsigned number) {
  const std::string iconv_name = "CP" + std::to_string(number);
  IconvConverter widen(kUtf16, iconv_name.c_str());
  IconvConverter narrow(iconv_name.c_str(), kUtf16);
  if (!widen.valid() || !narrow.valid()) {
    throw std::invalid_argument("no converter for code page " + std::to_string(number));
  }
  CodePageTables tables;
  tables.number = number;
  // Keep this order: each step reads what the previous steps filled in.
  tables.lead = LeadBytesOf(widen);
  DescribeLeadRanges(tables);
  FillSingles(tables, widen);
  FillPairs(tables, widen);
  FillNarrow(tables, narrow);
  return tables;
}

}  // namespace codepage
