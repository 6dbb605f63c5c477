#pragma once
// The file-replace service: a file's whole contents replaced in one step.
//
// What the game relies on (the best-scores file): ReplaceFileContents writes
// bytes exactly as given (no line-end translation) to a fresh file beside
// fileName, makes it durable, and puts it in fileName's place in one step, so
// that a failure at any point leaves the old file as it was. An existing file
// that may not be written is left alone. The new file takes over the old
// one's permissions where the system keeps them per file (on Windows the
// folder's apply). False when the file was not replaced.
//   Linux:   a temporary file, fsync, rename, then fsync of the folder
//   Windows: a temporary file, FlushFileBuffers, then MoveFileExA with
//            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH (rename
//            onto an existing file fails there)
#include <string>

namespace platform {

bool ReplaceFileContents(const char* fileName, const std::string& bytes);

}  // namespace platform
