#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codepage/codepage.h"
#include "export/export_failures.h"
#include "export/export_file.h"
#include "support/fake_application.h"
#include "support/fake_buyer_list.h"
#include "support/scoped_working_directory.h"

namespace collector {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FakeApplication;
using testing::FakeBuyerList;
using testing::ReadFileBytes;
using testing::ScopedWorkingDirectory;
using testing::WriteFileBytes;

// "保存完毕，请到kestrova.txt查看" in code page 936.
const std::string kSavedMessage =
    "\xB1\xA3\xB4\xE6\xCD\xEA\xB1\xCF\xA3\xAC\xC7\xEB\xB5\xBDkestrova.txt\xB2\xE9\xBF\xB4";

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
    BuyerRow row;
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
      {BuyerRow{"10", {"n", "r", "extra"}}, "10|n|r\r\n"},
  };
  std::vector<BuyerRow> rows;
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
    const FakeBuyerList list({FakeBuyerList::Full("1", "a", "2"), BuyerRow{"", one.sub_items},
                              FakeBuyerList::Full("3", "c", "4")});
    try {
      ExportBuyers(list, app_);
      ADD_FAILURE() << "the export succeeded";
    } catch (const ListIndexError& failure) {
      EXPECT_EQ(failure.message(), one.message);
    }
    EXPECT_EQ(ReadFileBytes("kestrova.txt"), "old file\r\n");
    EXPECT_TRUE(app_.messages().empty());
  }
}

// Runs the export and returns the message of the FileCreateError it raises.
std::string CreateFailureOf(const BuyerList& list, Application& app) {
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

TEST_F(ExportTest, ReadOnlyFileOrDirectoryGivesTheCreationMessage) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind the superuser";
  WriteFileBytes("kestrova.txt", "kept\r\n");
  fs::permissions("kestrova.txt", fs::perms::owner_read);
  EXPECT_EQ(CreateFailureOf(FakeBuyerList(), app_),
            "Cannot create file \"" + ExpectedPath() + "\". Permission denied");
  EXPECT_EQ(ReadFileBytes("kestrova.txt"), "kept\r\n");
  fs::remove("kestrova.txt");
  fs::permissions(directory_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(CreateFailureOf(FakeBuyerList(), app_),
            "Cannot create file \"" + ExpectedPath() + "\". Permission denied");
}

TEST_F(ExportTest, ShortWriteGivesStreamWriteError) {
  // Every write to /dev/full fails as on a full disk.
  fs::create_symlink("/dev/full", "kestrova.txt");
  try {
    ExportBuyers(FakeBuyerList({FakeBuyerList::Full("1", "a", "2")}), app_);
    ADD_FAILURE() << "the export succeeded";
  } catch (const StreamWriteError& failure) {
    EXPECT_EQ(failure.message(), "Stream write error");
  }
  EXPECT_TRUE(app_.messages().empty());
}

TEST(SystemErrorDescriptionTest, TrailingBlanksControlsAndFullStopsAreRemoved) {
  EXPECT_EQ(SystemErrorDescription(ENOENT), "No such file or directory");
  EXPECT_EQ(SystemErrorDescription(EACCES), "Permission denied");
}

}  // namespace
}  // namespace collector
