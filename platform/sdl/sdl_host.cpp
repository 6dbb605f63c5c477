// The sdl back end's own parts: real time, waiting for events, the real
// desktop, the cursor and the system's message box.
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/host/host.h"
#include "platform/sdl/sdl_display.h"

namespace sdl {

// Provides time, waiting, presenting, display geometry and the cursor on the real desktop. The
// geometry queries start video on demand and report false or 0 when there is no display. The
// configuration leaves all but fullscreen at zero, so windows keep the size asked for.
DisplayConfig TheDisplayConfig()
{
    DisplayConfig config = {};
    config.allowFullscreen = true;
    return config;
}

}  // namespace sdl

namespace host {

uint64_t NowMs()
{
    // Starts video as a side effect, so asking the time is enough to make DisplayOpened true, even
    // if the attempt failed.
    sdl::EnsureVideo();
    return SDL_GetTicks64();
}

void Sleep(uint32_t ms) { SDL_Delay(ms); }

bool DisplayOpened() { return sdl::VideoTried(); }

bool WaitForEvents(uint64_t ms)
{
    // The null event leaves whatever arrived in the queue for PumpEvents. Without the clamp a huge
    // ms could turn into a negative int, and -1 makes SDL wait without limit.
    return SDL_WaitEventTimeout(nullptr, (int)std::min<uint64_t>(ms, INT32_MAX)) != 0;
}

void Present() { sdl::SwapHostWindow(); }

bool DesktopRect(int* x, int* y, int* width, int* height)
{
    SDL_Rect r;
    if (!sdl::EnsureVideo() || SDL_GetDisplayBounds(0, &r) != 0)
        return false;
    *x = r.x;
    *y = r.y;
    *width = r.w;
    *height = r.h;
    return true;
}

int DisplayCount()
{
    if (!sdl::EnsureVideo())
        return 0;
    return SDL_GetNumVideoDisplays();
}

bool DisplayRect(int index, int* x, int* y, int* width, int* height)
{
    SDL_Rect r;
    if (!sdl::EnsureVideo() || SDL_GetDisplayBounds(index, &r) != 0)
        return false;
    *x = r.x;
    *y = r.y;
    *width = r.w;
    *height = r.h;
    return true;
}

bool DisplayUsableRect(int index, int* x, int* y, int* width, int* height)
{
    SDL_Rect r;
    // Unlike DisplayRect, this leaves out space the desktop reserves, such as panels.
    if (!sdl::EnsureVideo() || SDL_GetDisplayUsableBounds(index, &r) != 0)
        return false;
    *x = r.x;
    *y = r.y;
    *width = r.w;
    *height = r.h;
    return true;
}

void SetCursorVisible(bool visible)
{
    if (sdl::EnsureVideo())
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool ScriptedAnswers() { return false; }

}  // namespace host
