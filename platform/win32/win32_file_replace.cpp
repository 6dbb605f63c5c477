// The file-replace service on Windows: a temporary file beside the target
// (written through a handle: binary, no CR LF translation), flushed to disk,
// then moved over the target with MoveFileExA (rename fails onto an existing
// file there), through to the disk before it returns; and the lock that saves
// from several processes take in turn (LockFileEx).
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/file/replace_file.h"

namespace platform {

bool ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    const char* fileName = path.c_str();
    const DWORD attributes = GetFileAttributesA(fileName);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;

    const std::string tempName = std::string(fileName) + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    HANDLE file = CreateFileA(tempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 20));
        written = WriteFile(file, bytes.data() + done, chunk, &n, nullptr) && n > 0;
        done += n;
    }
    written = written && FlushFileBuffers(file);
    const bool closed = CloseHandle(file) != 0;
    if (!written || !closed ||
        !MoveFileExA(tempName.c_str(), fileName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(tempName.c_str());
        return false;
    }
    return true;
}

namespace {

// The file's identity: its volume and index, as a rename keeps them.
bool SameFile(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION x, y;
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
           x.nFileIndexLow == y.nFileIndexLow;
}

// Every sharing mode: readers and the save's rename over the file go on
// while it is open and locked.
const DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

// The lock is one byte far beyond any scores file's end, so that reading
// the file through another handle is never refused.
FileLock::FileLock(const std::string& path)
{
    for (;;) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
        OVERLAPPED beyondEnd = {};
        beyondEnd.OffsetHigh = 0x7fffffff;
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &beyondEnd)) {
            CloseHandle(file);
            return;
        }
        // Another save may have moved a new file over the one opened here.
        HANDLE named = CreateFileA(path.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const bool same = named != INVALID_HANDLE_VALUE && SameFile(file, named);
        if (named != INVALID_HANDLE_VALUE)
            CloseHandle(named);
        if (same) {
            m_handle = reinterpret_cast<intptr_t>(file);
            return;
        }
        CloseHandle(file);  // releases the lock
    }
}

FileLock::~FileLock()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));  // releases the lock
}

}  // namespace platform
