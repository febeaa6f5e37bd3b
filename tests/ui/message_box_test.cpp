/*
 * Tests how error and start-up failure messages are formatted and how plain message boxes look and
 * close, using the answerer and watchers from qt_test_support. Text tests call the formatting
 * functions directly and compare strings. Box tests create an Application and a BoxAnswerer, show
 * a box, and then check the SeenBox records the answerer kept. OkPlaceIn instead clicks OK itself
 * from a timer, which fires while the box is open.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <functional>

#include "platform/codepage/codepage.h"
#include "platform/ui/application.h"
#include "platform/ui/error_box.h"
#include "platform/ui/start_up_failure.h"
#include "tests/ui/qt_test_support.h"

namespace platform::ui {
namespace {

using tests::ui::Answer;
using tests::ui::BoxAnswerer;

// Title given to each Application and to ShowErrorBox; the box tests compare the shown title
// against it.
constexpr char kTitle[] = "Vormelis V2.0";

struct DotCase {
  const char* name;
  std::string message;
  std::string shown;
};

// The table shows the rule: a dot is added when the last byte is above '.', which is 0x2E.
// Letters, digits, '/' (0x2F) and high bytes get one. '.', ')', '!', blank, line break and '-'
// (0x2D) do not, and neither does an empty message.
TEST(ErrorBoxTextTest, AddsADotOnlyAfterCharactersThatSortAfterIt) {
  // The message is in code-page bytes, as the program's own messages are, so its last character is
  // not ASCII.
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
    // The case name is streamed into any failure so the failing row can be told apart.
    EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.name;
  }
}

TEST(ErrorBoxTextTest, DoubleByteCharacterCountsAsOneWhateverItsSecondByte) {
  // In A1 A1 A1 41 the "A" is the second byte of a double-byte character.
  EXPECT_EQ(ErrorBoxText("\xA1\xA1\xA1\x41"), "\xA1\xA1\xA1\x41.");
  // Under a code page without double-byte characters, é is one high byte.
  codepage::SetCodePage(1252);
  // 0xE9 is above '.', so the dot is added.
  EXPECT_EQ(ErrorBoxText("caf\xE9"), "caf\xE9.");
  // Restores the code page that other tests expect. EXPECT rather than ASSERT above means this
  // line is still reached after a failure.
  codepage::SetCodePage(codepage::kDefaultCodePage);
}

TEST(StartUpFailureTextTest, NamesKindModuleAndPlaceThenTheMessage) {
  // An arbitrary address; the text is expected to show it as 1234.
  const void* place = reinterpret_cast<const void*>(0x1234);
  const std::string text =
      StartUpFailureText("EResNotFound", "vormelis", place, "Resource TForm1 not found");
  // rfind with position 0 matches only at the start, so this checks a prefix.
  EXPECT_EQ(text.rfind("Exception EResNotFound in module vormelis at ", 0), 0u) << text;
  EXPECT_NE(text.find("1234.\nResource TForm1 not found.\n"), std::string::npos) << text;
  // Unlike the error box, only a final "." is left alone.
  EXPECT_NE(StartUpFailureText("E", "m", place, "(0)").find("\n(0).\n"), std::string::npos);
  EXPECT_NE(StartUpFailureText("E", "m", place, "done.").find("\ndone.\n"), std::string::npos);
  const std::string empty = StartUpFailureText("E", "m", place, "");
  // An empty message gets no dot, so "1234.\n" is followed by "" and "\n", and the text ends
  // ".\n\n".
  EXPECT_EQ(empty.substr(empty.size() - 3), ".\n\n");
}

TEST(PlainMessageBoxTest, TitledPlainModalCentredWithOneOk) {
  Application application(kTitle);
  // Created before ShowMessage so the box that call opens is among those it records.
  BoxAnswerer answerer;
  application.ShowMessage(codepage::Gbk(u"共为您采集到") + "20" + codepage::Gbk(u"个淘宝用户"));

  ASSERT_EQ(answerer.boxes().size(), 1u);
  const tests::ui::SeenBox& box = answerer.boxes()[0];
  EXPECT_EQ(box.title, kTitle);
  // The code-page bytes and the ASCII digits must come back as one UTF-16 string.
  EXPECT_EQ(box.text, QStringLiteral(u"共为您采集到20个淘宝用户"));
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.button_count, 1);
  EXPECT_TRUE(box.ok_is_default);
  EXPECT_TRUE(box.ok_is_escape);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  // Exact equality: the box must sit centred on the primary screen's available area.
  EXPECT_EQ(box.frame.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

TEST(PlainMessageBoxTest, EnterEscAndClickEachCloseIt) {
  Application application(kTitle);
  for (Answer answer : {Answer::kEnter, Answer::kEscape, Answer::kClickOk}) {
    // A fresh answerer for each way of closing; seeing exactly one box means ShowMessage returned
    // after that single answer.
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
  // Markup is shown literally because the box uses plain text, not rich text.
  EXPECT_EQ(answerer.boxes()[0].text_format, Qt::PlainText);
}

// Runs `show` with a watcher that notes where the box's OK button lies in the
// box, and answers the box.
struct ButtonPlace {
  QRect box;
  QRect button;
  QString caption;
};
// place stays empty if the watcher never finds a visible box, and the caller reports that as "no
// box". Clicking OK after recording closes the box so show() can return.
ButtonPlace OkPlaceIn(const std::function<void()>& show) {
  ButtonPlace place;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    // mapTo gives the button's top-left in box coordinates, so it compares directly with
    // box->rect().
    place = {box->rect(), QRect(ok->mapTo(box, QPoint(0, 0)), ok->size()), ok->text()};
    ok->click();
  });
  watcher.start(tests::ui::kPollMilliseconds);
  show();
  return place;
}

TEST(PlainMessageBoxTest, OkIsCentredBelowTheText) {
  Application application(kTitle);
  for (const std::string& text : {std::string("20"), std::string(300, 'w')}) {
    const ButtonPlace place = OkPlaceIn([&] { application.ShowMessage(text); });
    ASSERT_FALSE(place.button.isEmpty()) << "no box";
    // Allows one pixel because QRect centres are rounded to whole pixels.
    EXPECT_LE(std::abs(place.button.center().x() - place.box.center().x()), 1) << text;
    EXPECT_EQ(place.caption, "OK");
  }
}

// Both texts reach 16,000 bytes: the word loop stops after 3200 copies of "word ", which is
// exactly 16000. The line has no break point at all.
TEST(MessageBoxTest, VeryLongTextIsWrappedWithinTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // One status line of 16,000 bytes, and as many words.
  const std::string line = "HTTP/1.1 200 " + std::string(16000, 'x');
  std::string words;
  while (words.size() < 16000) words += "word ";
  Application application(kTitle);
  for (const std::string& text : {line, words}) {
    BoxAnswerer answerer;
    // Each text goes through both kinds of box, so the answerer must see two.
    ShowErrorBox(kTitle, text);
    application.ShowMessage(text);
    ASSERT_EQ(answerer.boxes().size(), 2u);
    for (const tests::ui::SeenBox& box : answerer.boxes()) {
      EXPECT_TRUE(screen.contains(box.frame)) << box.frame.x() << "," << box.frame.y() << " "
                                              << box.frame.width() << "x" << box.frame.height();
      // startsWith rather than equality: the error box may add a dot, for example after the final
      // 'x' of the status line.
      EXPECT_TRUE(box.text.startsWith(QString::fromStdString(text))) << "the text is whole";
    }
  }
}

}  // namespace
}  // namespace platform::ui
