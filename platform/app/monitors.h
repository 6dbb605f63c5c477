#pragma once
// The monitors of the screen, under their Win32 name (EnumDisplayMonitors).
//
// What the game relies on: EnumDisplayMonitors calls proc once per monitor,
// the primary first, with the monitor's rectangle in desktop pixels at its
// current mode, until proc returns FALSE; with no display at all it calls
// nothing and returns FALSE. Headless runs have one monitor, the desktop.
// dc and clip must be null (the whole desktop).
#include "platform/app/wintypes.h"
