// The display scale of the framework's dialogs and dialog units in pixels.
#include "platform/app/internal.h"
#include "platform/host/host.h"

namespace afx {

// 2 on screens 1000 pixels high or more. Until the display is needed (a
// hidden window of a program that shows nothing) it is 1 and asks nothing.
// It follows the desktop: a headless run given another desktop size takes
// that size's scale.
int UiScale()
{
    if (!host::DisplayOpened())
        return 1;
    RECT r;
    CWnd::GetDesktopWindow()->GetWindowRect(&r);
    return (r.bottom - r.top) >= 1000 ? 2 : 1;
}

int DuX(int du) { return du * 6 * UiScale() / 4; }
int DuY(int du) { return du * 13 * UiScale() / 8; }

}  // namespace afx
