// The host dialog's native window: made and destroyed, placed, shown, given
// its icon, minimized and restored through the host.
#include <algorithm>

#include "platform/app/gl_context.h"
#include "platform/app/internal.h"
#include "platform/app/ui.h"
#include "platform/host/host.h"

namespace afx {

Host& TheHost()
{
    static Host host;
    return host;
}

bool CreateHostWindow(CWnd* wnd)
{
    Host& host = TheHost();
    if (host.window || !host::OpenDisplay())
        return false;
    const RECT& r = wnd->m_rect;
    std::string title = wnd->m_text.empty() ? AppName() : wnd->m_text;
    host::WindowParams params;
    params.x = r.left;
    params.y = r.top;
    params.width = std::max<int>(1, r.right - r.left);
    params.height = std::max<int>(1, r.bottom - r.top);
    params.caption = (wnd->m_style & WS_CAPTION) != 0;
    params.title = title.c_str();
    if (!host::CreateHostWindow(params, &host.hasGL))
        return false;
    host.window = true;
    host.wnd = wnd;
    host.lastSwapMs = NowMs();
    return true;
}

void DestroyHostWindow()
{
    Host& host = TheHost();
    DropWindowContext();
    if (host.window)
        host::DestroyHostWindow();
    host = Host();
}

}  // namespace afx

namespace ui {

static bool IsHost(CWnd* wnd)
{
    return afx::TheHost().window && afx::TheHost().wnd == wnd;
}

// True when r is exactly the rectangle of one of the displays.
static bool CoversADisplay(const RECT& r)
{
    RECT desk;
    CWnd::GetDesktopWindow()->GetWindowRect(&desk);
    if (r.left == desk.left && r.top == desk.top && r.right == desk.right && r.bottom == desk.bottom)
        return true;
    for (int i = 1; i < host::DisplayCount(); i++) {
        int x = 0, y = 0, width = 0, height = 0;
        if (host::DisplayRect(i, &x, &y, &width, &height) && r.left == x && r.top == y && r.right == x + width &&
            r.bottom == y + height)
            return true;
    }
    return false;
}

// A caption-less host over a whole display is made full screen there; any
// other host is a plain window, with a title bar when it has WS_CAPTION and
// resizable when it has WS_THICKFRAME.
void MoveHost(CWnd* wnd)
{
    if (!IsHost(wnd))
        return;
    const RECT& r = wnd->m_rect;
    int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
    bool caption = (wnd->m_style & WS_CAPTION) != 0;
    host::PlaceHostWindow(r.left, r.top, w, h, CoversADisplay(r) && !caption, caption,
                          (wnd->m_style & WS_THICKFRAME) != 0);
}

void ShowHost(CWnd* wnd)
{
    if (!IsHost(wnd))
        return;
    afx::Host& host = afx::TheHost();
    if (wnd->m_visible) {
        host::ShowHostWindow(true);
        if (host.platformPainted)
            afx::MakeFrameworkContext();
    } else {
        host::ShowHostWindow(false);
    }
}

void SetHostIcon(CWnd* wnd, HICON icon)
{
    const IconRes* res = (const IconRes*)icon;
    if (!IsHost(wnd) || !res || !res->rgba)
        return;
    host::SetHostIcon(res->width, res->height, res->rgba);
}

void MinimizeHost(CWnd* wnd)
{
    if (IsHost(wnd))
        host::MinimizeHostWindow();
}

void RestoreHost(CWnd* wnd)
{
    if (IsHost(wnd))
        host::RestoreHostWindow();
}

}  // namespace ui
