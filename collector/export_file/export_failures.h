#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/failure/failure.h"

namespace collector::export_file {

// A row of the buyer list lacks the sub-item that was asked for.
class ListIndexError : public platform::failure::Failure {
 public:
  // Names the missing sub-item's 0-based index: "List index out of bounds (0)".
  explicit ListIndexError(std::size_t index);
  const char* kind() const noexcept override { return "ListIndexError"; }
};

// The export file could not be created, emptied or opened for writing.
class FileCreateError : public platform::failure::Failure {
 public:
  // Names the file's full path and the system's description of `error_number`.
  FileCreateError(std::string_view full_path, int error_number);
  const char* kind() const noexcept override { return "FileCreateError"; }
};

// The export file did not take the whole text.
class StreamWriteError : public platform::failure::Failure {
 public:
  StreamWriteError() : Failure("Stream write error") {}
  const char* kind() const noexcept override { return "StreamWriteError"; }
};

// Returns the system's description of the error number without trailing
// blanks, control characters and full stops, so that it can end a sentence.
std::string SystemErrorDescription(int error_number);

}  // namespace collector::export_file
