// The game's view of the file system on Windows: %LOCALAPPDATA% for the
// user's copy of the scores, a probe file for what the folder's access list
// allows (the read-only attribute of a folder means nothing to its files),
// OpenProcess for whether a save's process still runs, the module's file
// name for the program's folder.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file/user_files.h"

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// How long the path's root is: "C:\" (3), "C:" (2), "\\server\share\" or a
// leading separator (1); 0 for a relative path.
size_t RootLength(const std::string& path)
{
    if (path.size() >= 2 && path[1] == ':')
        return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        size_t end = path.find_first_of("\\/", 2);            // after the server
        end = end == std::string::npos ? end : path.find_first_of("\\/", end + 1);  // after the share
        return end == std::string::npos ? path.size() : end + 1;
    }
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

bool IsAbsolute(const char* path)
{
    return path && RootLength(path) >= 3;
}

// strerror's words for the Win32 errors a save meets.
std::string Reason(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return strerror(EACCES);
    case ERROR_WRITE_PROTECT:
        return strerror(EROFS);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return strerror(ENOENT);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return strerror(ENOSPC);
    default:
        return "Windows error " + std::to_string(error);
    }
}

}  // namespace

namespace platform {

std::string FolderOf(const std::string& path)
{
    const size_t root = RootLength(path);
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash < root)
        return root > 0 ? path.substr(0, root) : ".";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    const size_t start = std::max(RootLength(path), slash == std::string::npos ? 0 : slash + 1);
    return path.substr(start);
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty() || IsSeparator(folder.back()) || (folder.size() == 2 && folder[1] == ':'))
        return folder + name;
    return folder + "\\" + name;
}

long long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return ((long long)info.nFileSizeHigh << 32) | info.nFileSizeLow;
}

bool CanReplaceFile(const std::string& path, std::string* reason)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        if (reason)
            *reason = Reason(ERROR_ACCESS_DENIED);
        return false;
    }
    // A file of this process's own beside it, gone again when the handle closes.
    const std::string probe = path + "." + std::to_string(GetCurrentProcessId()) + ".probe";
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (reason)
            *reason = Reason(GetLastError());
        return false;
    }
    CloseHandle(file);
    return true;
}

namespace {

// %variable%\Glimmaze, else the shell's folder csidl\Glimmaze; empty when
// neither is an absolute path.
std::string KnownFolder(const char* variable, int csidl)
{
    const char* named = getenv(variable);
    if (IsAbsolute(named))
        return InFolder(named, "Glimmaze");
    char folder[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)) && IsAbsolute(folder))
        return InFolder(folder, "Glimmaze");
    return "";
}

}  // namespace

std::string UserDataFolder()
{
    return KnownFolder("LOCALAPPDATA", CSIDL_LOCAL_APPDATA);
}

std::string UserConfigFolder()
{
    return KnownFolder("APPDATA", CSIDL_APPDATA);
}

bool MakeFolders(const std::string& folder)
{
    for (size_t at = folder.find_first_of("\\/", RootLength(folder)); at != std::string::npos;
         at = folder.find_first_of("\\/", at + 1))
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(InFolder(folder, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string ProgramFile()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? std::string() : std::string(path, n);
}

std::string ProgramFolder()
{
    const std::string file = ProgramFile();
    return file.empty() ? file : FolderOf(file);
}

bool ChangeWorkingFolder(const std::string& folder)
{
    return SetCurrentDirectoryA(folder.c_str()) != 0;
}

long OwnProcessId()
{
    return (long)GetCurrentProcessId();
}

bool ProcessIsGone(long pid)
{
    if (pid <= 0)
        return false;
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)pid);
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process; else another user's
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

}  // namespace platform
