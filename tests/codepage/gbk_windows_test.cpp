// Code page 936 as Windows reads it where glibc's converter has no character:
// the user-defined areas, unassigned cells, and lead bytes that begin no pair.
#include <gtest/gtest.h>

#include <string>

#include "codepage/codepage.h"
#include "codepage/gbk_user_defined.h"

namespace codepage {
namespace {

using namespace std::string_literals;

TEST(GbkWindowsTest, WidensAsWindowsDoes) {
  const struct {
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      // First and last cell of each row range of the user-defined areas.
      {"\xAA\xA1", u"\uE000"},
      {"\xAA\xFE", u"\uE05D"},
      {"\xAB\xA1", u"\uE05E"},
      {"\xAF\xFE", u"\uE233"},
      {"\xF8\xA1", u"\uE234"},
      {"\xFE\xFE", u"\uE4C5"},
      {"\xA1\x40", u"\uE4C6"},
      {"\xA1\x7E", u"\uE504"},
      {"\xA1\x80", u"\uE505"},
      {"\xA1\xA0", u"\uE525"},
      {"\xA2\x40", u"\uE526"},
      {"\xA7\xA0", u"\uE765"},
      // Second bytes that are ASCII stay inside their character.
      {"\xA1\x5C\"", u"\uE4E2\""},
      {"\xA1\x7D}", u"\uE503}"},
      {"\x81\x40"
       "A",
       u"\u4E02A"},
      {"\xFE\x5C\"", u"\uFFFD\""},  // unassigned: one replacement for the pair
      {"\xA9\x58X", u"\uFFFDX"},
      // An unmapped pair whose second byte is a lead byte does not swallow
      // the character behind it.
      {"\xAA\xA1\xD6\xD0", u"\uE000中"},
      {"\xA2\xE3\xD6\xD0", u"\uFFFD中"},
      // 0x80 is the euro sign alone; it can follow a lead byte.
      {"\x80\xD6\xD0", u"\u20AC中"},
      {"\x81\x80", u"\u4E90"},
      // A lead byte before a byte that cannot follow it, or at the end, is one
      // replacement; the next byte is read on its own.
      {"\xD6", u"\uFFFD"},
      {"x\xD6", u"x\uFFFD"},
      {"\xD6\0\xD6\xD0"s, u"\uFFFD\0中"s},
      {"\xD6\"}", u"\uFFFD\"}"},
      {"\xD6\x7F", u"\uFFFD\x7F"},
      {"\xD6\xFF", u"\uFFFD\uFFFD"},
      {"\xD6\xD6\xD0", u"种\uFFFD"},  // D6 D6 is one pair, D0 a lead at the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Widen(c.bytes), c.wide) << testing::PrintToString(c.bytes);
  }
}

TEST(GbkWindowsTest, CharactersAreReadAlikeWhereverTheyFallInLongText) {
  // ASCII goes sixteen bytes at a time; a character may stand anywhere
  // relative to those blocks, also across the end of one.
  for (std::size_t ascii = 0; ascii < 40; ++ascii) {
    const std::string text = std::string(ascii, 'a') + "\xD6\xD0" + std::string(ascii % 17, 'b') +
                             "\xA1\x5C\x80\xAA\xA1" + std::string(20, 'c') + "\xD6";
    const std::u16string wide = std::u16string(ascii, u'a') + u"中" +
                                std::u16string(ascii % 17, u'b') + u"\uE4E2\u20AC\uE000" +
                                std::u16string(20, u'c') + u"\uFFFD";
    ASSERT_EQ(Widen(text), wide) << ascii;
  }
}

TEST(GbkWindowsTest, UserDefinedCellsComeBackByteForByte) {
  int cells = 0;
  ForEachGbkUserDefinedCell([&cells](unsigned char lead, unsigned char second, char16_t unit) {
    const std::string bytes{static_cast<char>(lead), static_cast<char>(second)};
    ASSERT_EQ(Widen(bytes), std::u16string(1, unit)) << testing::PrintToString(bytes);
    ASSERT_EQ(Narrow(std::u16string(1, unit)), bytes);
    ++cells;
  });
  EXPECT_EQ(cells, 1894);
  EXPECT_EQ(Gbk(u"\uE000\uE765"), "\xAA\xA1\xA7\xA0");
  // The next units of the Private Use Area are no character of 936.
  EXPECT_EQ(Narrow(u"\uE766\uF8FF"), "??");
}

TEST(GbkWindowsTest, NicknameWithUserDefinedCharactersReachesItsBytesAgain) {
  const std::string nick =
      "\xA1\x5C\xAA\xA1\xD6\xD0"
      "a\xFE\xA1\xA7\x7D";
  EXPECT_EQ(Narrow(Widen(nick)), nick);
  EXPECT_EQ(Widen(nick).size(), 6u);
}

}  // namespace
}  // namespace codepage
