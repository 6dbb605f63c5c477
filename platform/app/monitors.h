#pragma once
// The monitors of the screen, under the platform's names.
//
// What the game relies on: EnumDisplayMonitors calls proc once per monitor,
// the primary first, with the monitor's rectangle in desktop pixels at its
// current mode, until proc returns FALSE; with no display at all it calls
// nothing and returns FALSE. Headless runs have one monitor, the desktop.
#include "platform/app/wintypes.h"

typedef struct PlatformMonitor* HMONITOR;
typedef BOOL (*MONITORENUMPROC)(HMONITOR monitor, HDC dc, RECT* rect, LPARAM data);

// dc and clip must be null (the whole desktop).
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data);
