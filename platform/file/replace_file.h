#pragma once
// Replacing a file's whole contents safely: the scores file's save.
//
// What the game relies on: ReplaceFileContents writes contents to a new file
// beside path, named "<path>.<process id>.tmp", makes it durable, renames it
// over path and makes the rename durable, so that a failure at any point
// (the process killed included) leaves the old file as it was; at worst a
// temporary file stays behind, which its name ties to its process. An
// existing file that may not be written is left alone, as opening it for
// writing would fail; the new file takes over the old one's permissions.
// Returns false on any failure, and then removes the temporary file.
#include <string>

namespace platform {

bool ReplaceFileContents(const std::string& path, const std::string& contents);

}  // namespace platform
