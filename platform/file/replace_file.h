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
// every other game's save waits for. POSIX systems: an advisory lock
// (flock) on the file, made (empty) when missing; it stays valid across
// ReplaceFileContents of the same path: a save that waited for it finds the
// file it locked replaced and locks the new one before it goes on. Windows:
// a named mutex of the file's full path (a file held open could not be
// renamed over), shared by the games of one session. Where no lock can be
// had (a folder that takes no new files), Held() is false and the caller
// goes on without one, as a lone game would.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_handle != -1; }

private:
    intptr_t m_handle = -1;  // the locked file's descriptor (the mutex's HANDLE on Windows); -1 for none
};

}  // namespace platform
