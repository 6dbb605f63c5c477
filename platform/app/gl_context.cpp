// The host window's one OpenGL context: made, made current, released and
// presented here only.
#include "platform/app/gl_context.h"

#include "platform/app/internal.h"

namespace afx {
namespace {

struct WindowGL {
    host::GLContext context = nullptr;
    bool ownsContext = false;  // made by the framework to paint a dialog
};

WindowGL& G()
{
    static WindowGL gl;
    return gl;
}

}  // namespace

host::GLContext WindowContext() { return G().context; }

bool WindowContextCurrent()
{
    // The middle test matters: with no context made and none current, the comparison alone would
    // set null against null and give true.
    return TheHost().window && G().context && host::CurrentContext() == G().context;
}

// A context that already exists is kept along with its ownsContext flag; only one made here is
// marked as not the framework's.
bool AdoptWindowContext()
{
    WindowGL& gl = G();
    if (!gl.context) {
        gl.context = host::CreateContext();
        if (!gl.context)
            return false;
        gl.ownsContext = false;
    }
    return true;
}

void MakeFrameworkContext()
{
    WindowGL& gl = G();
    if (TheHost().hasGL && !gl.context) {
        gl.context = host::CreateContext();
        // A failed creation leaves context null and ownsContext false, so the next call tries
        // again.
        gl.ownsContext = gl.context != nullptr;
    }
}

bool MakeWindowContextCurrent(host::GLContext context)
{
    if (!context) {
        if (TheHost().window)
            host::MakeCurrent(nullptr);
        return true;
    }
    if (context != G().context)
        return false;
    return host::MakeCurrent(context);
}

bool ReleaseWindowContext(host::GLContext context)
{
    WindowGL& gl = G();
    if (!context || context != gl.context)
        return false;
    host::DeleteContext(gl.context);
    // With the handle cleared, AdoptWindowContext or MakeFrameworkContext can create another, and
    // either one then sets ownsContext anew.
    gl.context = nullptr;
    return true;
}

void DropWindowContext()
{
    WindowGL& gl = G();
    if (gl.ownsContext && gl.context)
        host::DeleteContext(gl.context);
    gl = WindowGL();
}

void PresentFrame()
{
    Host& host = TheHost();
    if (!host.window)
        return;
    // Overlays go into the back buffer, so they have to be drawn before Present shows it.
    DrawOverlays();
    host::Present();
    host.lastSwapMs = NowMs();
}

}  // namespace afx
