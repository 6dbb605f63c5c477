// The game's view of the file system on POSIX systems.
#include "platform/file/user_files.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string FolderOf(const std::string& path)
{
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

long long FileSize(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a file gives the target's size. A folder or a
    // missing path gives -1, which keeps it apart from an empty file's 0.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? (long long)info.st_size : -1;
}

bool CanReplaceFile(const std::string& path, std::string* reason)
{
    // A missing file passes, since only its folder then has to be writable. The tests stop at the
    // first refusal, so errno still holds that refusal's cause when the reason is read below.
    const bool can = access(FolderOf(path).c_str(), W_OK) == 0 &&
                     (access(path.c_str(), F_OK) != 0 || access(path.c_str(), W_OK) == 0);
    if (!can && reason)
        *reason = strerror(errno);
    return can;
}

namespace {

// $variable/glimmaze when the variable holds an absolute path, else
// home/fallback/glimmaze (the XDG base directories' rule); empty without a home.
std::string XdgFolder(const char* variable, const char* fallback)
{
    const char* xdg = getenv(variable);
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/glimmaze";
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/')
        return "";
    return std::string(home) + "/" + fallback + "/glimmaze";
}

}  // namespace

std::string UserDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

bool MakeFolders(const std::string& folder)
{
    // The search starts at 1 to skip a leading slash: /a/b/c makes /a, then /a/b. mkdir also fails
    // for folders that exist, so its results are ignored and the stat below decides.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

std::string ProgramFile()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, (size_t)n) : std::string();
}

std::string ProgramFolder()
{
    const std::string file = ProgramFile();
    return file.empty() ? file : FolderOf(file);
}

bool ChangeWorkingFolder(const std::string& folder)
{
    return chdir(folder.c_str()) == 0;
}

long OwnProcessId()
{
    return (long)getpid();
}

bool ProcessIsGone(long pid)
{
    // kill takes 0 and negative numbers as process groups. False here means not known to be gone.
    if (pid <= 0 || pid >= (1L << 22))  // beyond the largest pid_max
        return false;
    // Signal 0 is a test that sends nothing. EPERM means that the process exists under another
    // user, so only ESRCH counts.
    return kill((pid_t)pid, 0) != 0 && errno == ESRCH;
}

}  // namespace platform
