#pragma once
// Cursor, sleep and the millisecond clock.
#include "platform/app/wintypes.h"

// Hides (FALSE) or shows (TRUE) the mouse cursor over the game's window.
// Returns the display counter, as the platform does (>= 0: shown).
int ShowCursor(BOOL show);

// Blocks the thread for ms milliseconds. Window messages and timer ticks that
// fall due meanwhile are not handled until it returns; each timer then has at
// most one tick pending. Under the simulator it advances the virtual clock.
void Sleep(DWORD ms);

// Milliseconds since start-up, 32 bits, wrapping after about 49.7 days.
DWORD GetTickCount();
