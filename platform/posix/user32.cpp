// The user-interface and kernel calls the game makes, under their Win32
// names, over the framework and the back end.
#include "platform/app/internal.h"
#include "platform/app/system.h"
#include "platform/host/host.h"

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return AfxMessageBoxIn(CWnd::FromHandle(owner), text, caption, type);
}

int GetSystemMetrics(int index)
{
    return (index == SM_CXICON || index == SM_CYICON) ? 32 : 0;
}

// A minimised window shows its icon through the back end's window icon.
BOOL DrawIcon(HDC, int, int, HICON)
{
    return TRUE;
}

static int s_cursorCount = 0;

int ShowCursor(BOOL show)
{
    s_cursorCount += show ? 1 : -1;
    host::SetCursorVisible(s_cursorCount >= 0);
    return s_cursorCount;
}

void Sleep(DWORD ms)
{
    host::Sleep(ms);
}

DWORD GetTickCount()
{
    return (DWORD)host::NowMs();
}
