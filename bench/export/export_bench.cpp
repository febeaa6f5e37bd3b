// The export of 100,000 rows beside one write of the same bytes to the same
// file, and beside that write flushed and renamed over the file: what building
// the lines, the checks of each row and the safe replacement cost on top of
// the write itself.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "collector/export_file/export_file.h"
#include "platform/codepage/codepage.h"
#include "tests/support/fake_application.h"
#include "tests/support/fake_buyer_list.h"
#include "tests/support/scoped_working_directory.h"

namespace {

namespace fs = std::filesystem;
using tests::support::FakeApplication;
using tests::support::FakeBuyerList;
using tests::support::ScopedWorkingDirectory;

constexpr int kRows = 100000;

// A list of rows shaped like collected ones: a ten-digit id, a nickname of
// ASCII and Chinese characters, a short rank.
FakeBuyerList CollectedRows() {
  FakeBuyerList list;
  for (int index = 0; index < kRows; ++index) {
    const std::size_t row = list.Append();
    list.SetCaption(row, "10" + std::to_string(10000000 + index));
    list.AddSubItem(row, "buyer" + std::to_string(index) + "\xC2\xF2\xBC\xD2\xD6\xD0");
    list.AddSubItem(row, std::to_string(index % 20));
  }
  return list;
}

void BM_ExportBuyers(benchmark::State& state) {
  const ScopedWorkingDirectory scratch;
  const FakeBuyerList list = CollectedRows();
  FakeApplication app;
  for (auto _ : state) collector::export_file::ExportBuyers(list, app);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(
                                                   collector::export_file::kExportFileName)));
}
BENCHMARK(BM_ExportBuyers)->Unit(benchmark::kMillisecond);

void BM_OneWriteOfTheSameBytes(benchmark::State& state) {
  const ScopedWorkingDirectory scratch;
  const std::string text = collector::export_file::ExportText(CollectedRows());
  for (auto _ : state) {
    const int fd = ::open(collector::export_file::kExportFileName,
                          O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      state.SkipWithError("write failed");
    }
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_OneWriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

// The same write into a file beside the export file, flushed to the disk and
// renamed over it: the least a replacement that never leaves half a file costs.
void BM_OneFlushedWriteRenamedOver(benchmark::State& state) {
  const ScopedWorkingDirectory scratch;
  const std::string text = collector::export_file::ExportText(CollectedRows());
  const char* const scratch_name = ".kestrova.txt.bench";
  for (auto _ : state) {
    const int fd = ::open(scratch_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fsync(fd) != 0 || ::rename(scratch_name, collector::export_file::kExportFileName) != 0) {
      state.SkipWithError("write failed");
    }
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_OneFlushedWriteRenamedOver)->Unit(benchmark::kMillisecond);

}  // namespace
