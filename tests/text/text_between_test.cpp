#include "collector/text/text_between.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage/codepage.h"

namespace collector::text {
namespace {

using namespace std::string_literals;

struct Case {
  std::string source;
  std::string start;
  std::string end;
  std::string with_lead_bytes;     // under code page 936
  std::string without_lead_bytes;  // under code page 1252
};

// Each case runs under a code page with lead bytes and one without.
const Case kCases[] = {
    {"a=1;b=2;", "b=", ";", "2", "2"},
    {"a=1;b=2;", "a=", ";", "1", "1"},
    {"userid=12;userid=34;", "userid=", ";", "12", "12"},
    {"?catid=7&id=9&", "id=", "&", "7", "7"},
    // Adjacent markers, no end marker behind the start marker, start at the end.
    {"x=;y", "x=", ";", "", ""},
    {"k=5", "k=", ";", "", ""},
    {";k=5", "k=", ";", "", ""},
    {"a=1;b=", "b=", ";", "", ""},
    {"a=1;b=2;", "a=", "", "", ""},
    // An absent start marker: the cut begins at the byte numbered its length.
    {"abcdefg;hij", "userid=", ";", "g", "g"},
    {"page?sku=9&", "id=", "&", "ge?sku=9", "ge?sku=9"},
    {"abc", "xyz", ";", "", ""},
    {"ab;", "userid=", ";", "", ""},
    {"ab;cd;", "", ";", "ab", "ab"},
    {"ab;cd;", "#", ";", "ab", "ab"},
    {"", "a", "b", "", ""},
    {"", "", "", "", ""},
    // The end marker is searched only behind the whole start marker.
    {"abc", "ab", "bc", "", ""},
    {"abcbc", "ab", "bc", "c", "c"},
    // Searches stop at the first NUL; the cut itself may begin behind one.
    {"x\0b=2;"s, "b=", ";", "", ""},
    {"b=2\0;x;"s, "b=", ";", "", ""},
    {"ab\0cdefg;h"s, "userid=", ";", "fg", "fg"},
    // A start marker counts all its bytes, those behind its NUL included.
    {"a=1;b=2;", "a=\0zz"s, ";", "=2", "=2"},
    // Matches on the second byte of a double-byte character do not count.
    {"\x81userid=1;userid=2;", "userid=", ";", "2", "1"},
    {"{\x81}x}", "{", "}", "\x81}x", "\x81"},
    {"xy\xE4\xB8\xAD;z;", "xy", ";", "\xE4\xB8\xAD;z", "\xE4\xB8\xAD"},
    // Characters of the rest are counted from its own first byte.
    {"\x81;a;", "xy", ";", "", ""},
    // A skipped match does not hide one that overlaps it.
    {"\x81"
     "aab;",
     "ab", ";", "", ""},
    {"\x81"
     "aab;",
     "a", ";", "b", "ab"},
};

class TextBetweenTest : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { platform::codepage::SetCodePage(GetParam()); }
  void TearDown() override {
    platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
  }
};

TEST_P(TextBetweenTest, Cases) {
  const bool lead_bytes = platform::codepage::HasLeadBytes();
  for (const Case& c : kCases) {
    EXPECT_EQ(TextBetween(c.source, c.start, c.end),
              lead_bytes ? c.with_lead_bytes : c.without_lead_bytes)
        << "source " << ::testing::PrintToString(c.source) << ", start "
        << ::testing::PrintToString(c.start) << ", end " << ::testing::PrintToString(c.end);
  }
}

INSTANTIATE_TEST_SUITE_P(CodePages, TextBetweenTest, ::testing::Values(936u, 1252u),
                         [](const auto& code_page) {
                           return "CP" + std::to_string(code_page.param);
                         });

TEST(FindMarkerTest, SkipsSecondBytesAcrossLongDoubleByteRuns) {
  // Every byte of the run is a lead byte; "\xB0\xA1" occurs at every odd index
  // too, and only even indexes begin a character.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "\xA1\xB0";
  text += "\xB0\xA1";
  EXPECT_EQ(FindMarker(text, "\xB0\xA1"), 2000u);
  EXPECT_EQ(FindMarker(text, "\xA1\xB0"), 0u);
  EXPECT_EQ(FindMarker("\xB0\xA1", ""), std::string::npos);
  EXPECT_EQ(FindMarker("", "a"), std::string::npos);
}

TEST(FindMarkerTest, FindsTheFirstMarkerWhereverItStands) {
  // Texts of every length around the sixteen-byte blocks the search takes at
  // once, with the marker at every position and a part of it (its first two
  // or three bytes) in front; found as a plain byte search finds it.
  platform::codepage::SetCodePage(1252);
  for (const std::string marker : {"}]})", "}]", "}])"}) {
    for (std::size_t size = 0; size <= 50; ++size) {
      for (std::size_t at = 0; at + marker.size() <= size; ++at) {
        for (std::size_t decoy = 0; decoy <= at; ++decoy) {
          std::string text(size, '}');
          text.replace(at, marker.size(), marker);
          if (decoy + 3 <= at) text.replace(decoy, 3, "}]x");
          ASSERT_EQ(FindMarker(text, marker), std::string_view(text).find(marker))
              << ::testing::PrintToString(text) << " " << marker;
        }
      }
      const std::string without(size, '}');
      ASSERT_EQ(FindMarker(without, marker), std::string::npos);
    }
  }
  platform::codepage::SetCodePage(platform::codepage::kDefaultCodePage);
}

}  // namespace
}  // namespace collector::text
