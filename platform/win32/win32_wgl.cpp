// The game's WGL calls on Windows (platform/gl/wgl.h): the real device
// context of the host window, the real pixel formats and font lists; the
// context calls name the framework's owner of the window's one context
// (app/gl_context.h), so that its dialogs are drawn over the game's picture
// at each buffer swap, as on other systems.
#define GLZ_WGL_IMPLEMENTATION  // the SDK's names below are the SDK's functions
#include "platform/gl/wgl.h"

#include <GL/gl.h>

#include "platform/app/gl_context.h"
#include "platform/app/internal.h"
#include "platform/host/host.h"
#include "platform/win32/win32_display.h"

namespace {

int s_failPixelFormat = 0;

bool DcIsHost(HDC dc)
{
    return dc && afx::TheHost().window && dc == win32::HostDC();
}

}  // namespace

void PlatformFailPixelFormat(int which)
{
    s_failPixelFormat = which;
}

CClientDC::CClientDC(CWnd* wnd)
    : m_hDC(afx::TheHost().window && afx::TheHost().wnd == wnd ? win32::HostDC() : nullptr)
{
}

CClientDC::~CClientDC() {}

// After a pixel-format failure the game goes on calling OpenGL: a hidden 1x1
// context takes those calls, so they draw nothing.
int glzChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd)
{
    int format = 0;
    if (s_failPixelFormat != 1 && DcIsHost(dc) && afx::TheHost().hasGL && pfd)
        format = ChoosePixelFormat(dc, pfd);
    if (!format)
        host::MakeNullContextCurrent();
    return format;
}

// The host window has its format already (the one the game asks for); a
// second SetPixelFormat with that format succeeds, another one fails.
BOOL glzSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd)
{
    bool ok = s_failPixelFormat != 2 && pfd && DcIsHost(dc) &&
              (GetPixelFormat(dc) == format || SetPixelFormat(dc, format, pfd)) && afx::AdoptWindowContext();
    if (!ok)
        host::MakeNullContextCurrent();
    return ok ? TRUE : FALSE;
}

HGLRC glzCreateContext(HDC dc)
{
    return DcIsHost(dc) ? reinterpret_cast<HGLRC>(afx::WindowContext()) : nullptr;
}

BOOL glzMakeCurrent(HDC dc, HGLRC context)
{
    if (context && !DcIsHost(dc))
        return FALSE;
    return afx::MakeWindowContextCurrent(reinterpret_cast<host::GLContext>(context)) ? TRUE : FALSE;
}

BOOL glzDeleteContext(HGLRC context)
{
    return afx::ReleaseWindowContext(reinterpret_cast<host::GLContext>(context)) ? TRUE : FALSE;
}

BOOL glzSwapBuffers(HDC dc)
{
    if (!DcIsHost(dc) || !afx::WindowContext())
        return FALSE;
    afx::PresentFrame();
    return TRUE;
}

BOOL glzUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    BOOL ok = wglUseFontBitmapsA(dc, first, count, listBase);
    if (!ok)
        return ok;
    // Wine hands Mesa a null bitmap for glyphs with nothing to draw (space,
    // no-break space): their lists stay empty, without the advance, and
    // GL_OUT_OF_MEMORY is raised. Each such list is made again as a 1x1
    // bitmap whose one bit is clear, which draws nothing and advances by the
    // glyph's width (as the lists Windows makes for them do).
    static const GLubyte blank[4] = {0, 0, 0, 0};
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    bool repaired = false;
    for (DWORD i = 0; i < count; ++i) {
        GLYPHMETRICS gm = {};
        if (GetGlyphOutlineA(dc, first + i, GGO_BITMAP, &gm, 0, nullptr, &identity) != 0)
            continue;  // a bitmap (or an error): the list stays as the call made it
        glNewList(listBase + i, GL_COMPILE);
        glBitmap(1, 1, 0, 0, GLfloat(gm.gmCellIncX), GLfloat(gm.gmCellIncY), blank);
        glEndList();
        repaired = true;
    }
    if (repaired)
        while (glGetError() == GL_OUT_OF_MEMORY) {
        }
    return ok;
}
