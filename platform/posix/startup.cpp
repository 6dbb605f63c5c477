// Starting in the program's folder, on systems with /proc/self/exe.
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/app/startup.h"

namespace {

std::string ProgramFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return "";
    // readlink adds no terminator; the size passed above keeps one byte free for it.
    path[n] = 0;
    char* slash = std::strrchr(path, '/');
    if (!slash)
        return "";
    *slash = 0;
    // For a program at /game the cut leaves an empty string, which stands for the root folder.
    return path[0] ? path : "/";
}

bool HoldsAny(const std::string& folder, const char* const names[], int count)
{
    for (int i = 0; i < count; i++) {
        const std::string path = folder.empty() ? names[i] : folder + "/" + names[i];
        if (access(path.c_str(), F_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace

namespace platform {

bool StartInProgramFolder(const char* const names[], int count)
{
    // An empty folder name makes HoldsAny look in the working folder. A hit there wins over the
    // program's folder, and false then means only that no move took place.
    if (HoldsAny("", names, count))
        return false;
    const std::string folder = ProgramFolder();
    if (folder.empty() || !HoldsAny(folder, names, count))
        return false;
    return chdir(folder.c_str()) == 0;
}

}  // namespace platform
