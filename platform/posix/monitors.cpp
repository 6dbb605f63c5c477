// The monitors, from the back end's displays (display 0 is the primary).
#include "platform/app/monitors.h"
#include "platform/host/host.h"

BOOL EnumDisplayMonitors(HDC, const RECT*, MONITORENUMPROC proc, LPARAM data)
{
    if (!proc)
        return FALSE;
    const int count = host::DisplayCount();
    for (int i = 0; i < count; i++) {
        int x = 0, y = 0, width = 0, height = 0;
        if (!host::DisplayRect(i, &x, &y, &width, &height))
            continue;
        RECT r = {x, y, x + width, y + height};
        if (!proc(reinterpret_cast<HMONITOR>((uintptr_t)(i + 1)), nullptr, &r, data))
            break;
    }
    return count > 0 ? TRUE : FALSE;
}
