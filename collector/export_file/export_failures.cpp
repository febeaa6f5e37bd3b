/*
 * Builds the messages of the export failures: a missing sub-item index, a file that cannot be
 * created with the system's description of the error, and a helper that trims that description's
 * trailing noise.
 */
#include "collector/export_file/export_failures.h"

#include <system_error>

#include "platform/codepage/codepage.h"

namespace collector::export_file {
namespace {

// Returns whether a trailing byte of a system description is dropped.
bool IsTrailingNoise(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  // Drops control bytes, spaces, DEL and full stops, so "denied.\n" ends at "denied".
  return value <= 0x20 || value == 0x7F || byte == '.';
}

}  // namespace

ListIndexError::ListIndexError(std::size_t index)
    : Failure("List index out of bounds (" +
              platform::codepage::DecimalText(static_cast<std::int32_t>(index)) + ")") {}

FileCreateError::FileCreateError(std::string_view full_path, int error_number)
    : Failure("Cannot create file \"" + std::string(full_path) + "\". " +
              SystemErrorDescription(error_number)) {}

std::string SystemErrorDescription(int error_number) {
  std::string description = std::system_category().message(error_number);
  while (!description.empty() && IsTrailingNoise(description.back())) description.pop_back();
  return description;
}

}  // namespace collector::export_file
