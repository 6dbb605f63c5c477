#pragma once
// The monitors of the screen, under their Win32 names (EnumDisplayMonitors,
// GetMonitorInfoA).
//
// What the game relies on: EnumDisplayMonitors calls proc once per monitor,
// in the system's order (Windows does not list the primary first), with the
// monitor's rectangle in desktop pixels at its current mode, until proc
// returns FALSE; with no display at all it calls nothing and returns FALSE.
// GetMonitorInfoA flags the primary monitor with MONITORINFOF_PRIMARY and
// gives its work area (the monitor less the desktop's task bars). Headless
// runs have one monitor, the desktop. dc and clip must be null (the whole
// desktop).
#include "platform/app/wintypes.h"
