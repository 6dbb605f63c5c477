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

// Monitor i is handle i + 1; the work area is the display's usable area (the
// whole monitor when the back end knows none).
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info)
{
    const int index = (int)reinterpret_cast<uintptr_t>(monitor) - 1;
    int x = 0, y = 0, width = 0, height = 0;
    if (!info || info->cbSize < sizeof(MONITORINFO) || index < 0 || !host::DisplayRect(index, &x, &y, &width, &height))
        return FALSE;
    info->rcMonitor = {x, y, x + width, y + height};
    info->rcWork = info->rcMonitor;
    if (host::DisplayUsableRect(index, &x, &y, &width, &height) && width > 0 && height > 0)
        info->rcWork = {x, y, x + width, y + height};
    info->dwFlags = index == 0 ? DWORD(MONITORINFOF_PRIMARY) : DWORD(0);
    return TRUE;
}
