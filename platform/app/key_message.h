#pragma once
// The lParam of a key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN,
// WM_SYSKEYUP) as Windows lays it out: bits 0-15 the repeat count (1 for
// every message made here), bit 29 pressed with Alt, bit 30 the key was
// already down (an auto-repeat, and every release), bit 31 a release.
// The one place that knows the bits: the back ends and the framework make
// and read key messages with these.
#include "platform/app/wintypes.h"

namespace keymsg {

const LPARAM ALT_BIT = LPARAM(1) << 29;
const LPARAM WAS_DOWN_BIT = LPARAM(1) << 30;
const LPARAM RELEASE_BIT = LPARAM(1u << 31);

// The lParam of one key message: a press (down; repeat for an auto-repeat)
// or a release, with or without Alt.
inline LPARAM Param(bool down, bool alt, bool repeat)
{
    LPARAM lParam = 1;
    if (alt)
        lParam |= ALT_BIT;
    if (!down)
        lParam |= WAS_DOWN_BIT | RELEASE_BIT;
    else if (repeat)
        lParam |= WAS_DOWN_BIT;
    return lParam;
}

inline bool WithAlt(LPARAM lParam) { return (lParam & ALT_BIT) != 0; }
inline bool WasDown(LPARAM lParam) { return (lParam & WAS_DOWN_BIT) != 0; }

}  // namespace keymsg
