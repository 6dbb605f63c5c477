// The monitors, from SDL's displays (display 0 is the primary).
#include "platform/app/monitors.h"

#include "platform/app/headless.h"
#include "platform/app/internal.h"

// A null proc or failed video start-up gives FALSE before anything is listed.
BOOL EnumDisplayMonitors(HDC, const RECT*, MONITORENUMPROC proc, LPARAM data)
{
    if (!proc)
        return FALSE;
    if (platform::IsHeadless()) {
        RECT r = {0, 0, platform::HeadlessWidth(), platform::HeadlessHeight()};
        // The one monitor gets handle 1; proc's answer is ignored, as no second monitor could
        // follow.
        proc((HMONITOR)(uintptr_t)1, nullptr, &r, data);
        return TRUE;
    }
    if (!afx::EnsureVideo())
        return FALSE;
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; i++) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) != 0)
            continue;
        RECT r = {b.x, b.y, b.x + b.w, b.y + b.h};
        // Numbering from i + 1 keeps display 0 from getting a null handle.
        if (!proc((HMONITOR)(uintptr_t)(i + 1), nullptr, &r, data))
            break;
    }
    return count > 0 ? TRUE : FALSE;
}
