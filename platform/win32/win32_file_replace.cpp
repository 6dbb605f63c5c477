// The file-replace service on Windows: a temporary file beside the target
// (written through a handle: binary, no CR LF translation), flushed to disk,
// then moved over the target with MoveFileExA (rename fails onto an existing
// file there), through to the disk before it returns.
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

}  // namespace platform
