// The start-up routine run for real, each time in a process of its own
// (start_up_child), as a user starts the program.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/window_system_guard.h"
#include "tests/ui/child_process.h"

namespace app {
namespace {

using tests::ui::ChildResult;
using tests::ui::RunChild;

const std::string kChild = START_UP_CHILD;
const std::string kOffscreen = "QT_QPA_PLATFORM=offscreen";

// Returns the lines of the text that begin with `kind` and a tab, each split
// at its tabs, the kind left off.
std::vector<std::vector<std::string>> LinesOf(const std::string& text, const std::string& kind) {
  std::vector<std::vector<std::string>> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (line.rfind(kind + "\t", 0) != 0) continue;
    std::vector<std::string> fields;
    std::size_t from = kind.size() + 1;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
      fields.push_back(line.substr(from, tab - from));
    }
    fields.push_back(line.substr(from));
    lines.push_back(fields);
  }
  return lines;
}

// A folder that holds a converter configuration of its own, removed at the end.
class ConverterFolder {
 public:
  explicit ConverterFolder(const std::string& configuration) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gconv-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::ofstream(path_ / "gconv-modules") << configuration;
  }
  ~ConverterFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(StartUpTest, NoConverterForTheCodePageShowsTheFailureBoxAndEndsWithOne) {
  // iconv reads the folders of GCONV_PATH first: there code page 936 becomes
  // another name for a character set no module converts, as on a system
  // without glibc's converter modules.
  const ConverterFolder no_936("alias CP936// NO-SUCH-CHARSET//\n");
  const ChildResult result =
      RunChild({kChild, "answer"}, {kOffscreen, "GCONV_PATH=" + no_936.path()});
  ASSERT_FALSE(result.timed_out) << result.err;
  EXPECT_EQ(result.signal, 0) << result.err;
  EXPECT_EQ(result.exit_code, 1) << result.err;
  const auto boxes = LinesOf(result.out, "box");
  ASSERT_EQ(boxes.size(), 1u) << result.out << result.err;
  ASSERT_EQ(boxes[0].size(), 3u);
  EXPECT_EQ(boxes[0][0], "Application Error");
  EXPECT_EQ(boxes[0][1], std::to_string(QMessageBox::Critical));
  const std::string& text = boxes[0][2];
  EXPECT_EQ(text.rfind("Exception ", 0), 0u) << text;
  EXPECT_NE(text.find(" in module start_up_child at "), std::string::npos) << text;
  EXPECT_NE(text.find("936"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), ".\\n") << text;
}

TEST(StartUpTest, QtsOwnCommandLineOptionsDoNotActOnTheWindow) {
  const ChildResult result = RunChild({kChild, "inspect", "-qwindowtitle", "Other", "-geometry",
                                       "+10+20", "-reverse", "-style", "windows"},
                                      {kOffscreen});
  ASSERT_FALSE(result.timed_out) << result.err;
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const auto windows = LinesOf(result.out, "window");
  ASSERT_EQ(windows.size(), 1u) << result.out << result.err;
  EXPECT_EQ(windows[0], (std::vector<std::string>{"Vormelis V2.0", "254,148", "left-to-right"}));
}

TEST(StartUpTest, NoWindowSystemEndsWithOneAndOneLine) {
  const ChildResult result = RunChild({kChild, "none"}, {"XDG_RUNTIME_DIR=/nonexistent"},
                                      {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_FALSE(result.timed_out) << result.err;
  EXPECT_EQ(result.signal, 0) << result.err;
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_EQ(result.err.rfind("start_up_child: cannot start: ", 0), 0u) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

TEST(CannotStartLineTest, TakesTheFirstLineOfTheCauseWithoutTrailingBlanks) {
  EXPECT_EQ(CannotStartLine("vormelis", "could not connect to display "),
            "vormelis: cannot start: could not connect to display\n");
  EXPECT_EQ(CannotStartLine("vormelis", "no plugin.\n\nAvailable: xcb"),
            "vormelis: cannot start: no plugin.\n");
}

}  // namespace
}  // namespace app
