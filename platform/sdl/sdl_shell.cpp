// Handing an address to the desktop's browser, with SDL.
#include <SDL.h>

#include "platform/host/host.h"

namespace host {

bool OpenUrl(const char* url) { return url && SDL_OpenURL(url) == 0; }

}  // namespace host
