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
