#include "platform/shell/shell.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/host/host.h"

// The shell folders come from the desktop's own settings:
//   "Programs": $XDG_DATA_HOME/applications (default ~/.local/share/applications),
//               where menu entries live;
//   "Desktop":  XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (default
//               ~/.config/user-dirs.dirs), "$HOME/..." expanded; ~/Desktop
//               when the file or the entry is missing.
// Environment paths that are empty or relative are ignored, as the XDG base
// directory rules say.

namespace {

struct ShellFoldersKey {
    int unused;
} s_shellFoldersKeyObject;
const HKEY s_shellFoldersKey = reinterpret_cast<HKEY>(&s_shellFoldersKeyObject);
platform::ShellOpenHook s_openHook = nullptr;

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// An absolute path from variable, or fallback.
std::string BaseFolder(const char* variable, const std::string& fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return fallback;
}

// The value of a user-dirs.dirs line "KEY=value" (shell syntax: the value may
// be double-quoted with backslash escapes, and may start with $HOME).
// Empty when the line sets another key or the value is neither absolute nor
// under $HOME.
std::string UserDirsValue(const std::string& line, const std::string& key)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, key.size(), key) != 0)
        return "";
    i += key.size();
    if (i >= line.size() || line[i] != '=')
        return "";
    i++;

    std::string value;
    bool quoted = false;
    for (; i < line.size(); i++) {
        char ch = line[i];
        if (ch == '"') {
            quoted = !quoted;
        } else if (ch == '\\' && i + 1 < line.size()) {
            value += line[++i];
        } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '#')) {
            break;
        } else {
            value += ch;
        }
    }
    for (const char* home : {"$HOME", "${HOME}"}) {
        size_t n = std::strlen(home);
        if (value.compare(0, n, home) == 0 && (value.size() == n || value[n] == '/'))
            return HomeFolder() + value.substr(n);
    }
    return value.size() > 0 && value[0] == '/' ? value : "";
}

std::string DesktopFolder()
{
    std::string home = HomeFolder();
    std::ifstream file(BaseFolder("XDG_CONFIG_HOME", home + "/.config") + "/user-dirs.dirs");
    std::string line, desktop;
    while (std::getline(file, line)) {
        std::string value = UserDirsValue(line, "XDG_DESKTOP_DIR");
        if (!value.empty())
            desktop = value;  // the last setting wins, as when the shell reads the file
    }
    return desktop.empty() ? home + "/Desktop" : desktop;
}

std::string ProgramsFolder()
{
    return BaseFolder("XDG_DATA_HOME", HomeFolder() + "/.local/share") + "/applications";
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Runs tool (looked up in PATH) with its arguments, output discarded, and
// waits for it. Nothing happens when it cannot be started.
void RunQuietly(std::initializer_list<const char*> arguments)
{
    std::vector<char*> argv;
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD, REGSAM, PHKEY result)
{
    if (root != HKEY_CURRENT_USER || !subKey || std::strcmp(subKey, SHELL_FOLDERS_KEY) != 0)
        return ERROR_FILE_NOT_FOUND;
    *result = s_shellFoldersKey;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (key != s_shellFoldersKey)
        return ERROR_INVALID_HANDLE;
    std::string value;
    if (name && std::strcmp(name, "Programs") == 0)
        value = ProgramsFolder();
    else if (name && std::strcmp(name, "Desktop") == 0)
        value = DesktopFolder();
    else
        return ERROR_FILE_NOT_FOUND;

    if (type)
        *type = REG_SZ;
    DWORD needed = (DWORD)value.size() + 1;
    DWORD given = size ? *size : 0;
    if (size)
        *size = needed;
    if (!data)
        return ERROR_SUCCESS;
    if (given < needed)
        return ERROR_MORE_DATA;
    std::memcpy(data, value.c_str(), needed);
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key)
{
    return key == s_shellFoldersKey ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer)
{
    std::string path(256, '\0');
    while (!getcwd(&path[0], path.size())) {
        if (errno != ERANGE)
            return 0;
        path.resize(path.size() * 2);
    }
    path.resize(std::strlen(path.c_str()));
    if (!buffer || size < path.size() + 1)
        return (DWORD)path.size() + 1;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return (DWORD)path.size();
}

BOOL RemoveDirectoryA(const char* path)
{
    return rmdir(path) == 0 ? TRUE : FALSE;
}

void SHChangeNotify(LONG event, UINT flags, LPCVOID item1, LPCVOID)
{
    if (event != SHCNE_UPDATEDIR || flags != SHCNF_PATHA || !item1)
        return;
    std::string folder = static_cast<const char*>(item1);
    if (IsFile(folder + "/mimeinfo.cache"))
        RunQuietly({"update-desktop-database", "-q", folder.c_str()});
    if (IsFile(folder + "/icon-theme.cache"))
        RunQuietly({"gtk-update-icon-cache", "-q", "-t", "-f", folder.c_str()});
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int)
{
    // The result is a number in a handle's clothes, as the SDK has it.
    const HINSTANCE started = reinterpret_cast<HINSTANCE>(INT_PTR(42));
    const HINSTANCE failed = reinterpret_cast<HINSTANCE>(INT_PTR(SE_ERR_NOASSOC));
    if (s_openHook)
        return s_openHook(verb, file) ? started : failed;
    if (!verb || std::strcmp(verb, "open") != 0 || !file)
        return failed;
    return host::OpenUrl(file) ? started : failed;
}

namespace platform {

void SetShellOpenHook(ShellOpenHook hook)
{
    s_openHook = hook;
}

}  // namespace platform
