#include "export/whole_file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "codepage/codepage.h"
#include "export/export_failures.h"

namespace collector {
namespace {

// An open file descriptor, closed when it goes out of scope unless Close()
// has already closed it.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const noexcept { return fd_; }

  // Closes the descriptor; returns false when the system reports that data
  // may not have reached the file.
  bool Close() noexcept {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

// Writes every byte of the text; returns false when the file takes no more.
// A regular file takes the whole text in one write; a short write is retried
// with the rest so that only a real failure (a full disk) counts.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Empties the file when it is a regular one; a device or a pipe is written
// to as it is, as opening it with O_TRUNC would do. Returns false on failure.
bool EmptyRegularFile(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  return !S_ISREG(status.st_mode) || ::ftruncate(fd, 0) == 0;
}

[[noreturn]] void ThrowCreateError(const std::string& name, int error_number) {
  throw FileCreateError(FullPathInWorkingDirectory(name), error_number);
}

}  // namespace

std::string FullPathInWorkingDirectory(const std::string& name) {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  if (error) return name;
  const std::filesystem::path full = directory / name;
  // File names are UTF-8 bytes here; the message is text of the code page.
  // A name that is not UTF-8 is shown with its bytes as they are.
  try {
    return codepage::Narrow(full.u16string());
  } catch (const std::system_error&) {
    return full.native();
  }
}

void WriteWholeFile(const std::string& name, std::string_view text) {
  // Opened without O_TRUNC: the file is emptied only once this exporter holds
  // the lock, so a file that another exporter has open stays as it is.
  FileDescriptor file(::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (file.get() < 0) ThrowCreateError(name, errno);
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) ThrowCreateError(name, errno);
  if (!EmptyRegularFile(file.get())) ThrowCreateError(name, errno);
  const bool whole = WriteAll(file.get(), text);
  if (!file.Close() || !whole) throw StreamWriteError();
}

}  // namespace collector
