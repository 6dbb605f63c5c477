#include "glimmaze/scores/score_file.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>

#include "glimmaze/scores/score_settings.h"

namespace {

// True when a save could write name and rename over it in its folder: the
// folder is writable, and so is the file if it exists.
bool CanWrite(const std::string& name)
{
    if (access(FolderOf(name).c_str(), W_OK) != 0)
        return false;
    return access(name.c_str(), F_OK) != 0 || access(name.c_str(), W_OK) == 0;
}

// $XDG_DATA_HOME/glimmaze, or ~/.local/share/glimmaze; empty when neither is known.
std::string UserDataFolder()
{
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/glimmaze";
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/')
        return "";
    return std::string(home) + "/.local/share/glimmaze";
}

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "<prefix><digits>.tmp" gives the digits' value; 0 for any other name.
long SavePid(const char* name, const std::string& prefix)
{
    if (strncmp(name, prefix.c_str(), prefix.size()) != 0)
        return 0;
    char* end = nullptr;
    const char* digits = name + prefix.size();
    if (*digits < '0' || *digits > '9')
        return 0;
    const long pid = strtol(digits, &end, 10);
    return end && strcmp(end, ".tmp") == 0 ? pid : 0;
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ChooseScoresFile()
{
    if (CanWrite(SCORE_FILE_NAME))
        return SCORE_FILE_NAME;
    const int why = errno;
    const std::string folder = UserDataFolder();
    if (folder.empty() || !MakeFolders(folder) || !CanWrite(folder + "/" SCORE_FILE_NAME)) {
        fprintf(stderr, "Glimmaze: the game folder's %s cannot be written (%s), nor can %s: the best scores of "
                "this run will not be kept\n", SCORE_FILE_NAME, strerror(why),
                folder.empty() ? "a folder of the user's" : folder.c_str());
        return SCORE_FILE_NAME;
    }
    const std::string file = folder + "/" SCORE_FILE_NAME;
    fprintf(stderr, "Glimmaze: the game folder's %s cannot be written (%s): the best scores are kept in %s\n",
            SCORE_FILE_NAME, strerror(why), file.c_str());
    return file;
}

int RemoveStaleSaves(const std::string& scoresFile)
{
    const std::string folder = FolderOf(scoresFile);
    const size_t slash = scoresFile.rfind('/');
    const std::string prefix = (slash == std::string::npos ? scoresFile : scoresFile.substr(slash + 1)) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const long pid = SavePid(entry->d_name, prefix);
        if (pid <= 0 || pid >= (1L << 22) || pid == (long)getpid())  // beyond the largest pid_max
            continue;
        if (kill((pid_t)pid, 0) == 0 || errno != ESRCH)
            continue;  // its process still runs (or is another user's)
        if (unlink((folder + "/" + entry->d_name).c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}
