// The game's MessageBoxA, ShowCursor, Sleep and GetTickCount on Windows: the
// framework's box, display counter and the back end's clock
// (platform/app/afx.h, platform/app/system.h).
#include "platform/app/afx.h"
#include "platform/host/host.h"

int glzMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return AfxMessageBoxIn(CWnd::FromHandle(owner), text, caption, type);
}

namespace {
int s_cursorCount = 0;
}  // namespace

int glzShowCursor(BOOL show)
{
    s_cursorCount += show ? 1 : -1;
    host::SetCursorVisible(s_cursorCount >= 0);
    return s_cursorCount;
}

void glzSleep(DWORD ms)
{
    host::Sleep(ms);
}

DWORD glzGetTickCount()
{
    return DWORD(host::NowMs());
}
