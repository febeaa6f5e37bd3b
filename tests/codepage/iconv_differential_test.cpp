// Holds the conversion tables against glibc's converter, pair by pair and
// unit by unit: wherever iconv has a character, the tables give the same one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codepage/codepage.h"
#include "codepage/iconv_converter.h"

namespace codepage {
namespace {

// The reference: iconv converting one character alone.
std::optional<std::u16string> IconvWiden(const std::string& bytes) {
  // Built once on first call and reused for every character; a negative count from ConvertAlone is
  // read as iconv having no mapping.
  static IconvConverter converter("UTF-16LE", "CP936");
  // Four UTF-16 units give the 8 bytes of room passed below; the byte count written is halved to a
  // unit count, so 2 bytes become one unit.
  std::u16string out(4, u'\0');
  const long written =
      converter.ConvertAlone(bytes.data(), bytes.size(), reinterpret_cast<char*>(out.data()), 8);
  if (written < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(written) / 2);
  return out;
}

// Narrows a single UTF-16 unit the same way, giving the bytes iconv writes, or nullopt when the
// unit has no CP936 form.
std::optional<std::string> IconvNarrow(char16_t unit) {
  static IconvConverter converter("CP936", "UTF-16LE");
  std::string out(8, '\0');
  const long written = converter.ConvertAlone(reinterpret_cast<const char*>(&unit), sizeof unit,
                                              out.data(), out.size());
  if (written < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(written));
  return out;
}

// Pairs whose lead is 0xAA to 0xAF or 0xF8 and up with a second byte from 0xA1, or whose lead is
// 0xA1 to 0xA7 with a second byte up to 0xA0; here the test takes whatever the tables give when
// iconv has no mapping.
bool InUserDefinedArea(unsigned lead, unsigned second) {
  return (lead >= 0xAA && lead <= 0xAF && second >= 0xA1) || (lead >= 0xF8 && second >= 0xA1) ||
         (lead >= 0xA1 && lead <= 0xA7 && second <= 0xA0);
}

TEST(IconvDifferentialTest, EveryPairIconvMapsWidensAndNarrowsTheSame) {
  int pairs = 0;
  int mapped = 0;
  // 126 lead bytes times 190 second bytes (0x40 to 0xFE without 0x7F) make the 23940 pairs counted
  // below.
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned second = 0x40; second <= 0xFE; ++second) {
      if (second == 0x7F) continue;
      ++pairs;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(second)};
      const std::u16string ours = Widen(bytes);
      // Every pair in range widens to exactly one unit, whether it is mapped or not.
      ASSERT_EQ(ours.size(), 1u) << testing::PrintToString(bytes);
      const auto reference = IconvWiden(bytes);
      if (!reference) {
        if (!InUserDefinedArea(lead, second)) {
          EXPECT_EQ(ours, u"\uFFFD") << testing::PrintToString(bytes);
        }
        continue;
      }
      ++mapped;
      ASSERT_EQ(ours, *reference) << testing::PrintToString(bytes);
      // Narrowing need not give back the same pair; it must match what iconv narrows the unit to,
      // with "?" wherever iconv has no bytes for it.
      EXPECT_EQ(Narrow(ours), IconvNarrow(ours[0]).value_or("?"));
    }
  }
  EXPECT_EQ(pairs, 23940);
  EXPECT_GT(mapped, 21000);
}

TEST(IconvDifferentialTest, EveryUnitNarrowsAsIconvNarrowsIt) {
  for (unsigned value = 0x80; value <= 0xFFFF; ++value) {
    // Lone surrogates cannot be converted on their own, so they are skipped.
    if (value >= 0xD800 && value <= 0xDFFF) continue;
    if (value >= 0xE000 && value <= 0xE765) continue;  // the user-defined areas
    const char16_t unit = static_cast<char16_t>(value);
    ASSERT_EQ(Narrow(std::u16string(1, unit)), IconvNarrow(unit).value_or("?")) << value;
  }
}

TEST(IconvDifferentialTest, SingleBytesWidenAsIconvWidensThem) {
  for (unsigned value = 0; value <= 0xFF; ++value) {
    // A lead byte needs a second byte, so only bytes that stand alone are compared; where iconv
    // fails, the tables must give U+FFFD.
    if (IsLeadByte(static_cast<unsigned char>(value))) continue;
    const std::string byte(1, static_cast<char>(value));
    EXPECT_EQ(Widen(byte), IconvWiden(byte).value_or(u"\uFFFD")) << value;
  }
}

}  // namespace
}  // namespace codepage
