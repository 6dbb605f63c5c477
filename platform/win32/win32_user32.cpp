// The game's MessageBoxA on Windows: the framework's box (platform/app/afx.h).
#include "platform/app/afx.h"

int glzMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return AfxMessageBoxIn(CWnd::FromHandle(owner), text, caption, type);
}
