// The display check belongs to the back end (host::RequireDisplay); the
// program's folder to the file service.
#include "platform/app/startup.h"

#include <cstdio>
#include <string>

#include "platform/file/user_files.h"
#include "platform/host/host.h"

namespace {

bool HoldsAny(const std::string& folder, const char* const names[], int count)
{
    for (int i = 0; i < count; i++) {
        std::FILE* file = std::fopen(folder.empty() ? names[i] : platform::InFolder(folder, names[i]).c_str(), "rb");
        if (file) {
            std::fclose(file);
            return true;
        }
    }
    return false;
}

}  // namespace

namespace platform {

bool RequireDisplay() { return host::RequireDisplay(); }

bool StartInProgramFolder(const char* const names[], int count)
{
    if (HoldsAny("", names, count))
        return false;
    const std::string folder = ProgramFolder();
    if (folder.empty() || !HoldsAny(folder, names, count))
        return false;
    return ChangeWorkingFolder(folder);
}

}  // namespace platform
