// The framework's dialogs drawn over the game's picture, and the picture
// repainted when the game has not presented one for a while.
#include <GL/gl.h>

#include "platform/app/gl_context.h"
#include "platform/app/internal.h"
#include "platform/app/palette.h"
#include "platform/app/ui.h"
#include "platform/host/host.h"

namespace afx {

static bool AnyOverlay()
{
    for (CWnd* w : TopLevelWindows())
        if (w->m_visible && w != TheHost().wnd)
            return true;
    return false;
}

void DrawOverlays()
{
    Host& host = TheHost();
    // The window alone is not enough: the drawing below goes to whatever GL context is current.
    if (!host.window || !host::CurrentContext())
        return;
    bool paintHost = host.platformPainted && host.wnd;
    if (!paintHost && !AnyOverlay())
        return;
    int w = 0, h = 0;
    host::DrawableSize(&w, &h);
    ui::Begin(w, h);
    // Painted before the dialogs, so that they cover it.
    if (paintHost)
        ui::DrawDialog(host.wnd, false);
    for (CWnd* wnd : TopLevelWindows())
        if (wnd->m_visible && wnd != host.wnd)
            wnd->DrawControl(0, 0);
    ui::End();
}

void RepaintIfStale()
{
    Host& host = TheHost();
    if (!WindowContextCurrent())
        return;
    bool paintHost = host.platformPainted && host.wnd;
    if (!paintHost && !AnyOverlay())
        return;
    // Overlays alone wait until the last picture is 100 ms old: 60 ms after one this returns, at
    // 100 ms it goes on. A host painted by the framework does not wait.
    if (!paintHost && NowMs() - host.lastSwapMs < 100)
        return;
    // Saves the clear colour, which would otherwise stay changed for the game's next glClear.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    const ui::palette::ClearColor& clear = paintHost ? ui::palette::FACE_CLEAR : ui::palette::BACKDROP_CLEAR;
    glClearColor(clear.red, clear.green, clear.blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
    PresentFrame();
}

}  // namespace afx
