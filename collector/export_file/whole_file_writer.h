#pragma once

#include <string>
#include <string_view>

namespace collector::export_file {

// Replaces the file `name` in the working directory with the text, so that
// the file holds at every moment either its old whole text or the new whole
// text: the text goes to a new file beside it, is flushed to the disk and
// only then renamed over it. A symbolic link in the file's place has its
// target replaced. A file already there keeps its permissions and is locked
// while it is replaced, against a second exporter.
//
// Throws FileCreateError (naming the full path) when the file cannot be
// replaced: another exporter holds it, it is not a regular file, its mode
// grants no write permission (read-only for every user, the superuser too),
// or the folder takes no new file. Throws StreamWriteError when the text does
// not reach the disk whole. Either way the file stays as it was.
void WriteWholeFile(const std::string& name, std::string_view text);

// Returns the working directory joined with `name`, as 8-bit text of the
// code page in force. When the working directory can no longer be found (it
// was removed), the one found last stands in for it.
std::string FullPathInWorkingDirectory(const std::string& name);

}  // namespace collector::export_file
