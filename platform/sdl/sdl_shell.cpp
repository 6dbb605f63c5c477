// Handing an address to the desktop's browser, with SDL, the program's own
// name, and its freed memory back to the system.
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/file/user_files.h"
#include "platform/host/host.h"

namespace host {

bool OpenUrl(const char* url) { return url && SDL_OpenURL(url) == 0; }

std::string ProgramName()
{
    const std::string file = platform::ProgramFile();
    return file.substr(file.rfind('/') + 1);
}

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace host
