// The file-replace service on Windows: a temporary file beside the target
// (written through a handle: binary, no CR LF translation), flushed to disk,
// then moved over the target with MoveFileExA (rename fails onto an existing
// file there), through to the disk before it returns; and the lock that saves
// from several processes take in turn (a named mutex).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// The lock is a named mutex, one per scores file (its full path, hashed,
// names it): a lock on the file itself would keep the file open, and a file
// held open cannot be renamed over, under Wine at least.
FileLock::FileLock(const std::string& path)
{
    char full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return;
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lower-cased path
    for (DWORD i = 0; i < length; ++i) {
        const unsigned char c = (unsigned char)full[i];
        hash = (hash ^ (c >= 'A' && c <= 'Z' ? c + 32 : c)) * 1099511628211ull;
    }
    char name[64];
    snprintf(name, sizeof name, "Glimmaze scores %016llx", (unsigned long long)hash);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (!mutex)
        return;
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {  // abandoned: its holder ended mid-save
        CloseHandle(mutex);
        return;
    }
    m_handle = reinterpret_cast<intptr_t>(mutex);
}

FileLock::~FileLock()
{
    if (m_handle == -1)
        return;
    ReleaseMutex(reinterpret_cast<HANDLE>(m_handle));
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

}  // namespace platform
