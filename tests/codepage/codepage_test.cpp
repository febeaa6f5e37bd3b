#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace platform::codepage {
namespace {

using namespace std::string_literals;

// "共为您采集到" in code page 936.
const std::string kCollected = "\xB9\xB2\xCE\xAA\xC4\xFA\xB2\xC9\xBC\xAF\xB5\xBD";

class CodePageTest : public ::testing::Test {
 protected:
  void TearDown() override { SetCodePage(kDefaultCodePage); }
};

TEST_F(CodePageTest, DefaultIsGbkWithLeadBytes81ToFE) {
  EXPECT_EQ(CodePage(), 936u);
  EXPECT_TRUE(HasLeadBytes());
  for (unsigned byte = 0; byte <= 0xFF; ++byte) {
    EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte)), byte >= 0x81 && byte <= 0xFE)
        << "byte " << byte;
  }
}

TEST_F(CodePageTest, SingleByteCodePageHasNoLeadBytes) {
  SetCodePage(1252);
  EXPECT_EQ(CodePage(), 1252u);
  EXPECT_FALSE(HasLeadBytes());
  EXPECT_EQ(KindOfByte("\xB0\xA1", 1), ByteKind::kSingle);
}

TEST_F(CodePageTest, UnknownCodePageIsRefusedAndTheOldOneStays) {
  EXPECT_THROW(SetCodePage(4242424), std::invalid_argument);
  EXPECT_EQ(CodePage(), 936u);
}

TEST_F(CodePageTest, ChineseRoundTrip) {
  const std::u16string wide = Widen(kCollected);
  EXPECT_EQ(wide, u"共为您采集到");
  EXPECT_EQ(wide.size(), 6u);
  EXPECT_EQ(Narrow(wide), kCollected);
  EXPECT_EQ(Narrow(u"保存完毕，请到kestrova.txt查看"),
            "\xB1\xA3\xB4\xE6\xCD\xEA\xB1\xCF\xA3\xAC\xC7\xEB\xB5\xBD"
            "kestrova.txt\xB2\xE9\xBF\xB4");
}

TEST_F(CodePageTest, EmptyAndNulTexts) {
  EXPECT_EQ(Widen(""), u"");
  EXPECT_EQ(Narrow(u""), "");
  EXPECT_EQ(Widen("A\0B"s), u"A\0B"s);
  EXPECT_EQ(Narrow(u"A\0B"s), "A\0B"s);
  EXPECT_EQ(Widen("\xD6\xD0\0\xD6\xD0"s), u"中\0中"s);
}

TEST_F(CodePageTest, EuroSignIsByte80AsWindowsHasIt) {
  EXPECT_EQ(Widen("\x80"), u"\u20AC");
  EXPECT_EQ(Narrow(u"\u20AC"), "\x80");
}

TEST_F(CodePageTest, InvalidBytesBecomeReplacementCharacters) {
  // 0xFF is no character; a lead byte before a byte that cannot follow it and
  // a lead byte at the very end are no characters either.
  EXPECT_EQ(Widen("a\xFF"
                  "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Widen("\xFF\xFF\xFF"), u"\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(Widen("\x81 x"), u"\uFFFD x");
  EXPECT_EQ(Widen("\xD6\xD0\xD6"), u"中\uFFFD");
  EXPECT_EQ(Widen("\xD6\xD0\xFF\xD6\xD0"), u"中\uFFFD中");
}

TEST_F(CodePageTest, CharactersTheCodePageLacksBecomeQuestionMarks) {
  EXPECT_EQ(Narrow(u"a\u0E01b"), "a?b");      // Thai letter
  EXPECT_EQ(Narrow(u"x\U0001F600y"), "x?y");  // a whole surrogate pair
  EXPECT_EQ(Narrow(u"x\xD800y"), "x?y");      // lone high surrogate
  EXPECT_EQ(Narrow(u"\xDC00\xD800"), "??");   // lone low, then lone high at the end
  EXPECT_EQ(Narrow(u"中\u0E01中"), "\xD6\xD0?\xD6\xD0");
}

TEST_F(CodePageTest, WindowsLatinCodePageConverts) {
  SetCodePage(1252);
  EXPECT_EQ(Gbk(u"共为您采集到"), kCollected);  // the program's own texts stay 936
  EXPECT_EQ(Widen("caf\xE9 \x80"), u"café €");
  EXPECT_EQ(Narrow(u"café 中"), "caf\xE9 ?");
}

TEST_F(CodePageTest, ConvertersThatWaitForACombiningMarkKeepNothingBack) {
  // glibc's 1258 and 1255 hold a letter back until they see whether a
  // combining mark follows; a letter at the end must still come out, and
  // must not join the next text's mark.
  SetCodePage(1258);
  EXPECT_EQ(Widen("\xC3"), u"\u0102");
  EXPECT_EQ(Widen("\xEC"), u"\u0301");
  EXPECT_EQ(Widen("a\xC3\xEC"
                  "b"),
            u"a\u0102\u0301b");
  EXPECT_EQ(Narrow(u"\u0102\u0301"), "\xC3\xEC");
  SetCodePage(1255);
  EXPECT_EQ(Widen("\xE0"), u"\u05D0");
  EXPECT_EQ(Widen("\xE0\xC8"), u"\u05D0\u05B8");
}

TEST_F(CodePageTest, LongMixedTextRoundTrips) {
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += "{\"nick\":\"" + kCollected + "\",\"rank\":" + std::to_string(i) + "}";
  EXPECT_EQ(Narrow(Widen(text)), text);
}

TEST_F(CodePageTest, TextsOfEveryLengthNarrowAsTheirCharactersDo) {
  // Short texts and long ones are narrowed into different buffers; each
  // length up to well past the switch gives the bytes of its characters.
  const std::u16string characters[] = {u"\u4E2D", u"a", u"\u0E01", u"\U0001F600",
                                       std::u16string(1, char16_t{0xD800})};
  const std::string bytes[] = {"\xD6\xD0", "a", "?", "?", "?"};
  for (std::size_t length = 0; length <= 100; ++length) {
    std::u16string text;
    std::string expected;
    for (std::size_t i = 0; i < length; ++i) {
      text += characters[i % 5];
      expected += bytes[i % 5];
    }
    EXPECT_EQ(Narrow(text), expected) << "length " << length;
  }
}

TEST(DecimalTextTest, PlainDigits) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {{0, "0"},
               {1, "1"},
               {10, "10"},
               {1000, "1000"},
               {125, "125"},
               {-1, "-1"},
               {INT_MAX, "2147483647"},
               {INT_MIN, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(DecimalText(c.value), c.text);
}

TEST_F(CodePageTest, ByteKinds) {
  const std::string gbk =
      "\xB0\xA1"
      "A";
  EXPECT_EQ(KindOfByte(gbk, 0), ByteKind::kFirst);
  EXPECT_EQ(KindOfByte(gbk, 1), ByteKind::kSecond);
  EXPECT_EQ(KindOfByte(gbk, 2), ByteKind::kSingle);

  const std::string run =
      "\xA1\xA1\xA1"
      "A";
  EXPECT_EQ(KindOfByte(run, 0), ByteKind::kFirst);
  EXPECT_EQ(KindOfByte(run, 1), ByteKind::kSecond);
  EXPECT_EQ(KindOfByte(run, 2), ByteKind::kFirst);
  EXPECT_EQ(KindOfByte(run, 3), ByteKind::kSecond);

  // Long runs are measured in blocks; the count must still stop at the first
  // byte that is not a lead byte (0xFF, 0x80) and at the given limit.
  for (const std::size_t length : {15u, 16u, 17u, 33u, 100u}) {
    const std::string leads(length, '\xB0');
    EXPECT_EQ(LeadBytesBefore(leads + "A", length), length);
    EXPECT_EQ(LeadBytesBefore("\xFF" + leads + "A", length + 1), length);
    EXPECT_EQ(LeadBytesBefore("\x80" + leads + "A", length + 1), length);
    EXPECT_EQ(LeadBytesBefore(leads + "A", length, 3), length - 3);
    EXPECT_EQ(KindOfByte(leads + "A", length), length % 2 ? ByteKind::kSecond : ByteKind::kSingle);
  }

  SetCodePage(1252);
  for (std::size_t i = 0; i < run.size(); ++i) EXPECT_EQ(KindOfByte(run, i), ByteKind::kSingle);
}

}  // namespace
}  // namespace platform::codepage
