#include "collector/export_file/whole_file_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "collector/export_file/export_failures.h"
#include "platform/codepage/codepage.h"

namespace collector::export_file {
namespace {

namespace fs = std::filesystem;

// How many links in a row are followed to the file they stand for, as the
// system's own limit.
constexpr int kMaxLinks = 40;
// How many names are tried for the new file before the folder counts as
// taking none.
constexpr int kMaxTemporaryNames = 100;
// The write permission bits of owner, group and others.
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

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

// The new text's file until it has been renamed into place; removed when it
// goes out of scope before that.
class TemporaryFile {
 public:
  // Creates a file named after `target`, hidden, in the target's folder, with
  // the mode a new file gets there. Returns with fd() < 0 and errno set when
  // none can be created.
  explicit TemporaryFile(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Built by appending: GCC 12 warns wrongly about operator+ on strings.
    std::string stem(".");
    stem.append(target.filename().string()).append(".").append(std::to_string(::getpid()));
    for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
      std::string name = stem;
      name.append(".").append(std::to_string(attempt));
      const fs::path path = folder / name;
      fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        path_ = path;
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const noexcept { return fd_; }

  // Flushes the text to the disk and closes the file; returns false when the
  // text may not have reached it whole.
  bool FlushAndClose() noexcept {
    const bool flushed = ::fsync(fd_) == 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return flushed && (result == 0 || errno == EINTR);
  }

  // Renames the file over `target`; returns false with errno set on failure.
  bool RenameOver(const fs::path& target) noexcept {
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  fs::path path_;
  int fd_ = -1;
};

// Writes every byte of the text; returns false when the file takes no more.
// A short write is retried with the rest, so that only a real failure (a full
// disk) counts.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Returns the path of the file that `name` stands for: `name` itself, or the
// end of the chain of symbolic links that begins there, which need not exist.
fs::path FollowLinks(const fs::path& name) {
  fs::path path = name;
  for (int link = 0; link < kMaxLinks; ++link) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)) || error) return path;
    const fs::path points_to = fs::read_symlink(path, error);
    if (error) return path;
    path = points_to.is_absolute() ? points_to : path.parent_path() / points_to;
  }
  return path;
}

// Flushes a folder's entries, so that a rename in it reaches the disk.
void FlushFolder(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
}

// The working directory found last, as found when the program was loaded
// until it is asked again.
fs::path& LastWorkingDirectory() {
  static fs::path directory = [] {
    std::error_code error;
    return fs::current_path(error);
  }();
  return directory;
}

// The program never changes its working directory, so the one it starts in
// is the one it knows should that directory be removed later.
[[maybe_unused]] const bool kWorkingDirectoryKnown = !LastWorkingDirectory().empty();

}  // namespace

std::string FullPathInWorkingDirectory(const std::string& name) {
  std::error_code error;
  const fs::path directory = fs::current_path(error);
  if (!error) LastWorkingDirectory() = directory;
  if (LastWorkingDirectory().empty()) return name;
  const fs::path full = LastWorkingDirectory() / name;
  // File names are UTF-8 bytes here; the message is text of the code page.
  // A name that is not UTF-8 is shown with its bytes as they are.
  try {
    return platform::codepage::Narrow(full.u16string());
  } catch (const std::system_error&) {
    return full.native();
  }
}

void WriteWholeFile(const std::string& name, std::string_view text) {
  const std::string full_path = FullPathInWorkingDirectory(name);
  const auto cannot_create = [&full_path](int error_number) {
    throw FileCreateError(full_path, error_number);
  };

  // The file in place, when there is one, is opened only to be locked and
  // looked at; O_NONBLOCK keeps a pipe from holding the open.
  FileDescriptor existing(::open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (existing.get() < 0 && errno != ENOENT) cannot_create(errno);
  struct stat status {};
  if (existing.get() >= 0) {
    if (::flock(existing.get(), LOCK_EX | LOCK_NB) != 0) cannot_create(errno);
    if (::fstat(existing.get(), &status) != 0) cannot_create(errno);
    // A pipe or a device is never replaced: the error is the one truncating
    // such a file gives.
    if (!S_ISREG(status.st_mode)) cannot_create(EINVAL);
    // No write permission for anyone is the read-only mark, which binds the
    // superuser too.
    if ((status.st_mode & kAnyWrite) == 0) cannot_create(EACCES);
  }

  const fs::path target = FollowLinks(name);
  TemporaryFile replacement(target);
  if (replacement.fd() < 0) cannot_create(errno);
  if (existing.get() >= 0) {
    // The new file takes the old one's owner (where the system lets it) and
    // permissions.
    [[maybe_unused]] const int owned = ::fchown(replacement.fd(), status.st_uid, status.st_gid);
    if (::fchmod(replacement.fd(), status.st_mode & 07777) != 0) cannot_create(errno);
  }
  const bool whole = WriteAll(replacement.fd(), text);
  if (!replacement.FlushAndClose() || !whole) throw StreamWriteError();
  if (!replacement.RenameOver(target)) cannot_create(errno);
  FlushFolder(target);
}

}  // namespace collector::export_file
