// Handing an address to the desktop's browser, with SDL, and the program's
// own name.
#include <SDL.h>

#include "platform/file/user_files.h"
#include "platform/host/host.h"

namespace host {

bool OpenUrl(const char* url) { return url && SDL_OpenURL(url) == 0; }

std::string ProgramName()
{
    const std::string file = platform::ProgramFile();
    return file.substr(file.rfind('/') + 1);
}

}  // namespace host
