// Handing an address to the desktop's browser, with the shell, and the
// program's own name.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/file/user_files.h"
#include "platform/host/host.h"

namespace host {

bool OpenUrl(const char* url)
{
    return url && INT_PTR(ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

std::string ProgramName()
{
    const std::string file = platform::ProgramFile();
    std::string name = file.substr(file.rfind('\\') + 1);
    if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

void ReturnFreedMemory() {}

uint64_t PagesBroughtIn() { return 0; }

}  // namespace host
