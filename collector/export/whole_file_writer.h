#pragma once

#include <string>
#include <string_view>

namespace collector {

// Creates the file `name` in the working directory, or empties it when it is
// there, holding an exclusive lock on it; writes the whole text and closes
// it. Throws FileCreateError (naming the full path) when the file cannot be
// created, locked or emptied, which leaves an existing file as it was, and
// StreamWriteError when the text does not reach the file whole.
void WriteWholeFile(const std::string& name, std::string_view text);

// Returns the working directory joined with `name`, as 8-bit text of the
// code page in force.
std::string FullPathInWorkingDirectory(const std::string& name);

}  // namespace collector
