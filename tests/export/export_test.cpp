#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "collector/export_file/export_failures.h"
#include "collector/export_file/export_file.h"
#include "collector/export_file/whole_file_writer.h"
#include "platform/codepage/codepage.h"
#include "tests/support/expect_failure.h"
#include "tests/support/fake_application.h"
#include "tests/support/fake_buyer_list.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_working_directory.h"

namespace collector::export_file {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using tests::support::FakeApplication;
using tests::support::FakeBuyerList;
using tests::support::ReadFileBytes;
using tests::support::ScopedWorkingDirectory;
using tests::support::WriteFileBytes;

// "保存完毕，请到kestrova.txt查看" in code page 936.
const std::string kSavedMessage =
    "\xB1\xA3\xB4\xE6\xCD\xEA\xB1\xCF\xA3\xAC\xC7\xEB\xB5\xBDkestrova.txt\xB2\xE9\xBF\xB4";

// How long a test waits for an export that should end at once.
constexpr unsigned kHangSeconds = 30;
// The user and group ids of the unprivileged user "nobody".
constexpr uid_t kNobody = 65534;
// How many times a writer is killed part-way.
constexpr int kKills = 3;

// Returns `count` lines of the form "<n>|<word>|<n>", CR LF ended.
std::string Lines(int count, const std::string& word) {
  std::string text;
  for (int line = 0; line < count; ++line) {
    text += std::to_string(line) + "|" + word + "|" + std::to_string(line % 20) + "\r\n";
  }
  return text;
}

// Returns the names in the folder, sorted.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Returns whether a file other than kestrova.txt in the folder holds bytes.
bool NewTextBegun(const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().filename() == "kestrova.txt") continue;
    if (fs::file_size(entry.path(), error) > 0 && !error) return true;
  }
  return false;
}

// Polls the condition every millisecond for up to kHangSeconds.
bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Ends the test program if it is still inside this scope after the given
// time, so that a hanging export fails instead of waiting for good.
class AlarmGuard {
 public:
  explicit AlarmGuard(unsigned seconds) { ::alarm(seconds); }
  ~AlarmGuard() { ::alarm(0); }
};

// Limits the size of the files this process writes, as a full disk does,
// while it lives; writes past the limit fail instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previous_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previous_handler_ = SIG_DFL;
};

// Runs each test in a fresh working directory of its own.
class ExportTest : public ::testing::Test {
 protected:
  std::string ExpectedPath() const { return (directory_.path() / "kestrova.txt").string(); }

  const ScopedWorkingDirectory directory_;
  FakeApplication app_;
};

TEST_F(ExportTest, TwoRowsGiveNineteenBytesThenTheSavedMessage) {
  const FakeBuyerList list(
      {FakeBuyerList::Full("101", "tom", "3"), FakeBuyerList::Full("102", "", "0")});
  ExportBuyers(list, app_);
  EXPECT_EQ(ReadFileBytes("kestrova.txt"), "101|tom|3\r\n102||0\r\n");
  EXPECT_EQ(fs::file_size("kestrova.txt"), 19u);
  EXPECT_EQ(app_.messages(), std::vector<std::string>{kSavedMessage});
}

TEST_F(ExportTest, EmptyListGivesAnEmptyFileAndTheMessage) {
  WriteFileBytes("kestrova.txt", "old contents");
  ExportBuyers(FakeBuyerList(), app_);
  EXPECT_TRUE(fs::exists("kestrova.txt"));
  EXPECT_EQ(fs::file_size("kestrova.txt"), 0u);
  EXPECT_EQ(app_.messages(), std::vector<std::string>{kSavedMessage});
}

TEST_F(ExportTest, ValuesAreWrittenUnchanged) {
  struct Case {
    platform::ports::BuyerRow row;
    std::string line;
  };
  const std::vector<Case> cases = {
      // A separator inside a value is written as it is.
      {FakeBuyerList::Full("7", "a|b", "1"), "7|a|b|1\r\n"},
      // Code page 936 bytes pass unchanged, 0x5C and 0x7C as second bytes included.
      {FakeBuyerList::Full("8", "\xD5\xC5\xC8\xFD\x81\x5C\x81\x7C", "12"),
       "8|\xD5\xC5\xC8\xFD\x81\x5C\x81\x7C|12\r\n"},
      // Line ends and NUL inside values are neither escaped nor trimmed.
      {FakeBuyerList::Full(" 9 ", "x\r\ny\0z"s, "\t"), " 9 |x\r\ny\0z|\t\r\n"s},
      // A row with more than two sub-items writes its first two.
      {platform::ports::BuyerRow{"10", {"n", "r", "extra"}}, "10|n|r\r\n"},
  };
  std::vector<platform::ports::BuyerRow> rows;
  std::string expected;
  for (const Case& one : cases) {
    rows.push_back(one.row);
    expected += one.line;
  }
  ExportBuyers(FakeBuyerList(rows), app_);
  const std::string written = ReadFileBytes("kestrova.txt");
  EXPECT_EQ(written, expected);
  EXPECT_EQ(written.front(), '7') << "no byte-order mark in front of the first id";
}

TEST_F(ExportTest, LongerOldFileIsReplacedWhole) {
  WriteFileBytes("kestrova.txt", std::string(10000, 'x'));
  ExportBuyers(FakeBuyerList({FakeBuyerList::Full("1", "a", "2")}), app_);
  EXPECT_EQ(ReadFileBytes("kestrova.txt"), "1|a|2\r\n");
}

TEST_F(ExportTest, TwoExportsInARowGiveTheSameFile) {
  const FakeBuyerList list(
      {FakeBuyerList::Full("1", "\xD6\xD0", "2"), FakeBuyerList::Full("1", "\xD6\xD0", "2")});
  ExportBuyers(list, app_);
  const std::string first = ReadFileBytes("kestrova.txt");
  ExportBuyers(list, app_);
  EXPECT_EQ(ReadFileBytes("kestrova.txt"), first);
  EXPECT_EQ(first, "1|\xD6\xD0|2\r\n1|\xD6\xD0|2\r\n");
  EXPECT_EQ(app_.messages().size(), 2u);
}

TEST_F(ExportTest, RowLackingASubItemFailsBeforeTheFileIsTouched) {
  struct Case {
    std::vector<std::string> sub_items;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "List index out of bounds (0)"},
      {{"nick"}, "List index out of bounds (1)"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.message);
    WriteFileBytes("kestrova.txt", "old file\r\n");
    // Complete rows first: the failing row is not the first one.
    const FakeBuyerList list({FakeBuyerList::Full("1", "a", "2"),
                              platform::ports::BuyerRow{"", one.sub_items},
                              FakeBuyerList::Full("3", "c", "4")});
    tests::support::ExpectFailure<ListIndexError>([&] { ExportBuyers(list, app_); }, one.message);
    EXPECT_EQ(ReadFileBytes("kestrova.txt"), "old file\r\n");
    EXPECT_TRUE(app_.messages().empty());
  }
}

// Runs the export and returns the message of the FileCreateError it raises.
std::string CreateFailureOf(const platform::ports::BuyerList& list, platform::ports::RunHost& app) {
  try {
    ExportBuyers(list, app);
  } catch (const FileCreateError& failure) {
    return failure.message();
  }
  return "(no FileCreateError)";
}

TEST_F(ExportTest, DirectoryInTheFilesPlaceGivesTheCreationMessage) {
  fs::create_directory("kestrova.txt");
  EXPECT_EQ(CreateFailureOf(FakeBuyerList(), app_),
            "Cannot create file \"" + ExpectedPath() + "\". Is a directory");
  EXPECT_TRUE(app_.messages().empty());
}

TEST_F(ExportTest, FileHeldByAnotherExporterStaysAsItWas) {
  WriteFileBytes("kestrova.txt", "being written\r\n");
  const int other = ::open("kestrova.txt", O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::string message =
      CreateFailureOf(FakeBuyerList({FakeBuyerList::Full("1", "a", "2")}), app_);
  ::close(other);
  EXPECT_EQ(message,
            "Cannot create file \"" + ExpectedPath() + "\". Resource temporarily unavailable");
  EXPECT_EQ(ReadFileBytes("kestrova.txt"), "being written\r\n");
  EXPECT_TRUE(app_.messages().empty());
}

TEST_F(ExportTest, ReadOnlyFileIsRefusedForEveryUserAndKept) {
  // No write permission for anyone marks the file read-only, for the
  // superuser too, whom permission bits do not stop.
  for (const fs::perms mode :
       {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::none}) {
    WriteFileBytes("kestrova.txt", "kept\r\n");
    fs::permissions("kestrova.txt", mode);
    EXPECT_EQ(CreateFailureOf(FakeBuyerList({FakeBuyerList::Full("1", "a", "2")}), app_),
              "Cannot create file \"" + ExpectedPath() + "\". Permission denied");
    EXPECT_EQ(fs::status("kestrova.txt").permissions(), mode);
    fs::permissions("kestrova.txt", fs::perms::owner_read);
    EXPECT_EQ(ReadFileBytes("kestrova.txt"), "kept\r\n");
    fs::remove("kestrova.txt");
  }
  EXPECT_TRUE(app_.messages().empty());
}

TEST_F(ExportTest, FolderThatTakesNoNewFileGivesTheCreationMessage) {
  // Everyone may enter the folder and read it; nobody but the superuser may
  // create a file in it.
  fs::permissions(directory_.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
  const std::string expected = "Cannot create file \"" + ExpectedPath() + "\". Permission denied";
  if (::geteuid() != 0) {
    EXPECT_EQ(CreateFailureOf(FakeBuyerList(), app_), expected);
    return;
  }
  // The superuser passes over a folder's permission bits: the export runs as
  // an ordinary user in a child process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(CreateFailureOf(FakeBuyerList(), app_) == expected ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another message, 2: could not become an ordinary user";
}

TEST_F(ExportTest, PipeInTheFilesPlaceIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo("kestrova.txt", 0666), 0);
  // Far more than a pipe takes without a reader: a writer would wait for good.
  std::vector<platform::ports::BuyerRow> rows(10000,
                                              FakeBuyerList::Full("1234567890", "nick", "12"));
  const AlarmGuard bound(kHangSeconds);
  EXPECT_EQ(CreateFailureOf(FakeBuyerList(rows), app_),
            "Cannot create file \"" + ExpectedPath() + "\". Invalid argument");
  EXPECT_TRUE(fs::is_fifo("kestrova.txt"));
}

TEST_F(ExportTest, LinkInTheFilesPlaceReplacesItsTargetWithItsPermissions) {
  fs::create_directory("elsewhere");
  WriteFileBytes("elsewhere/target.txt", "old\r\n");
  fs::permissions("elsewhere/target.txt",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("elsewhere/target.txt", "kestrova.txt");
  ExportBuyers(FakeBuyerList({FakeBuyerList::Full("1", "a", "2")}), app_);
  EXPECT_TRUE(fs::is_symlink("kestrova.txt"));
  EXPECT_EQ(ReadFileBytes("elsewhere/target.txt"), "1|a|2\r\n");
  EXPECT_EQ(fs::status("elsewhere/target.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FilesIn("elsewhere"), std::vector<std::string>{"target.txt"});
  EXPECT_EQ(app_.messages(), std::vector<std::string>{kSavedMessage});
}

TEST_F(ExportTest, FullDiskLeavesTheOldFileWhole) {
  const std::string old_text = Lines(10000, "old");
  const std::string new_text = Lines(60000, "new");
  WriteFileBytes("kestrova.txt", old_text);
  {
    // Files of this process end at 512 KiB, as a full disk would end them:
    // the write stops part-way through the new text.
    const FileSizeLimit full_disk(512 * 1024);
    ASSERT_GT(new_text.size(), 512u * 1024u);
    tests::support::ExpectFailure<StreamWriteError>(
        [&] { WriteWholeFile("kestrova.txt", new_text); }, "Stream write error");
  }
  EXPECT_EQ(ReadFileBytes("kestrova.txt"), old_text);
  EXPECT_EQ(FilesIn("."), std::vector<std::string>{"kestrova.txt"}) << "no half-written file left";
}

TEST_F(ExportTest, KillDuringTheWriteLeavesTheOldOrTheNewWholeText) {
  const std::string old_text = Lines(10000, "old");
  const std::string new_text = Lines(1000000, "new");  // some 20 MB
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    WriteFileBytes("kestrova.txt", old_text);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      try {
        WriteWholeFile("kestrova.txt", new_text);
      } catch (...) {
      }
      ::_exit(0);
    }
    // Killed once the new text has begun to reach the folder.
    const bool writing = WaitFor([] { return NewTextBegun("."); });
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(writing) << "the writer was killed before it wrote";
    const std::string left = ReadFileBytes("kestrova.txt");
    EXPECT_TRUE(left == old_text || left == new_text) << left.size() << " bytes left";
    for (const std::string& name : FilesIn(".")) {
      if (name != "kestrova.txt") fs::remove(name);
    }
  }
}

TEST_F(ExportTest, RemovedWorkingDirectoryIsNamedInTheMessage) {
  ExportBuyers(FakeBuyerList(), app_);
  const fs::path removed = directory_.path();
  fs::remove_all(removed);
  EXPECT_EQ(CreateFailureOf(FakeBuyerList(), app_), "Cannot create file \"" +
                                                        (removed / "kestrova.txt").string() +
                                                        "\". No such file or directory");
}

TEST(SystemErrorDescriptionTest, TrailingBlanksControlsAndFullStopsAreRemoved) {
  EXPECT_EQ(SystemErrorDescription(ENOENT), "No such file or directory");
  EXPECT_EQ(SystemErrorDescription(EACCES), "Permission denied");
}

}  // namespace
}  // namespace collector::export_file
