#pragma once
// Cursor, sleep and the millisecond clock, under their Win32 names
// (ShowCursor, Sleep, GetTickCount).
//
// What the game relies on:
// - ShowCursor(FALSE) hides and ShowCursor(TRUE) shows the mouse cursor over
//   the game's window; it returns the display counter (>= 0: shown).
// - Sleep(ms) blocks the thread for ms milliseconds. Window messages and timer
//   ticks that fall due meanwhile are not handled until it returns; each timer
//   then has at most one tick pending. Under the simulator it advances the
//   virtual clock.
// - GetTickCount counts milliseconds since start-up in 32 bits, wrapping
//   after about 49.7 days.
#include "platform/app/wintypes.h"

#ifdef _WIN32
// On Windows the game's calls come to the framework too
// (platform/win32/win32_user32.cpp): the display counter is the framework's,
// and Sleep and the clock are the linked back end's (real time in the game,
// the virtual clock under the headless back end).
int glzShowCursor(BOOL show);
void glzSleep(DWORD ms);
DWORD glzGetTickCount();
#define ShowCursor glzShowCursor
#define Sleep glzSleep
#define GetTickCount glzGetTickCount
#endif
