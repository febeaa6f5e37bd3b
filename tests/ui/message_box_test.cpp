#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "codepage/codepage.h"
#include "qt_test_support.h"
#include "ui/application.h"
#include "ui/error_box.h"
#include "ui/start_up_failure.h"

namespace ui {
namespace {

using ui_test::Answer;
using ui_test::BoxAnswerer;

constexpr char kTitle[] = "Vormelis V2.0";

struct DotCase {
  const char* name;
  std::string message;
  std::string shown;
};

TEST(ErrorBoxTextTest, AddsADotOnlyAfterCharactersThatSortAfterIt) {
  const std::string chinese = codepage::Gbk(u"无法连接服务器");
  const DotCase cases[] = {
      {"letter", "Stream write error", "Stream write error."},
      {"dot", "Connection Closed Gracefully.", "Connection Closed Gracefully."},
      {"parenthesis", "List index out of bounds (0)", "List index out of bounds (0)"},
      {"chinese", chinese, chinese + "."},
      {"empty", "", ""},
      {"digit", "Socket Error # 10061", "Socket Error # 10061."},
      {"slash", "http://rate.taobao.com/", "http://rate.taobao.com/."},
      {"exclamation", "Stop!", "Stop!"},
      {"blank", "Ends in a blank ", "Ends in a blank "},
      {"line break", "Two lines\r\n", "Two lines\r\n"},
      {"hyphen", "-", "-"},
  };
  for (const DotCase& c : cases) {
    EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.name;
  }
}

TEST(ErrorBoxTextTest, DoubleByteCharacterCountsAsOneWhateverItsSecondByte) {
  // In A1 A1 A1 41 the "A" is the second byte of a double-byte character.
  EXPECT_EQ(ErrorBoxText("\xA1\xA1\xA1\x41"), "\xA1\xA1\xA1\x41.");
  // Under a code page without double-byte characters, é is one high byte.
  codepage::SetCodePage(1252);
  EXPECT_EQ(ErrorBoxText("caf\xE9"), "caf\xE9.");
  codepage::SetCodePage(codepage::kDefaultCodePage);
}

TEST(StartUpFailureTextTest, NamesKindModuleAndPlaceThenTheMessage) {
  const void* place = reinterpret_cast<const void*>(0x1234);
  const std::string text =
      StartUpFailureText("EResNotFound", "vormelis", place, "Resource TForm1 not found");
  EXPECT_EQ(text.rfind("Exception EResNotFound in module vormelis at ", 0), 0u) << text;
  EXPECT_NE(text.find("1234.\nResource TForm1 not found.\n"), std::string::npos) << text;
  // Unlike the error box, only a final "." is left alone.
  EXPECT_NE(StartUpFailureText("E", "m", place, "(0)").find("\n(0).\n"), std::string::npos);
  EXPECT_NE(StartUpFailureText("E", "m", place, "done.").find("\ndone.\n"), std::string::npos);
  const std::string empty = StartUpFailureText("E", "m", place, "");
  EXPECT_EQ(empty.substr(empty.size() - 3), ".\n\n");
}

TEST(PlainMessageBoxTest, TitledPlainModalCentredWithOneOk) {
  Application application(kTitle);
  BoxAnswerer answerer;
  application.ShowMessage(codepage::Gbk(u"共为您采集到") + "20" + codepage::Gbk(u"个淘宝用户"));

  ASSERT_EQ(answerer.boxes().size(), 1u);
  const ui_test::SeenBox& box = answerer.boxes()[0];
  EXPECT_EQ(box.title, kTitle);
  EXPECT_EQ(box.text, QStringLiteral(u"共为您采集到20个淘宝用户"));
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.button_count, 1);
  EXPECT_TRUE(box.ok_is_default);
  EXPECT_TRUE(box.ok_is_escape);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_EQ(box.frame.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

TEST(PlainMessageBoxTest, EnterEscAndClickEachCloseIt) {
  Application application(kTitle);
  for (Answer answer : {Answer::kEnter, Answer::kEscape, Answer::kClickOk}) {
    BoxAnswerer answerer(answer);
    application.ShowMessage("Saved");
    EXPECT_EQ(answerer.boxes().size(), 1u);
  }
}

TEST(PlainMessageBoxTest, ShowsMarkupAsItStands) {
  Application application(kTitle);
  BoxAnswerer answerer;
  application.ShowMessage("<b>bold</b>");
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(answerer.boxes()[0].text, "<b>bold</b>");
  EXPECT_EQ(answerer.boxes()[0].text_format, Qt::PlainText);
}

}  // namespace
}  // namespace ui
