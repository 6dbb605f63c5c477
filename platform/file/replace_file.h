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
#include <cstdint>
#include <string>

namespace platform {

bool ReplaceFileContents(const std::string& path, const std::string& contents);

// An exclusive lock on the file at path, held for the object's life, that
// every other game's save waits for: an advisory lock (flock) on POSIX
// systems, LockFileEx on Windows. The file is made (empty) when missing.
// The lock stays valid across ReplaceFileContents of the same path: a save
// that waited for it finds the file it locked replaced and locks the new one
// before it goes on. Where the file cannot be opened (a folder that takes no
// new files), no lock is held and Held() is false: the caller goes on
// without one, as a lone game would.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_handle != -1; }

private:
    intptr_t m_handle = -1;  // the locked file's descriptor (a HANDLE on Windows); -1 for none
};

}  // namespace platform
