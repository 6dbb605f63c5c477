// Pixel format, rendering context, buffer swap and bitmap fonts under their
// WGL and GDI names. The pixel format and the current device context are
// kept here; the context calls name the framework's owner of the window's
// context (app/gl_context.h); the fonts are the back end's.
#define GLZ_WGL_IMPLEMENTATION  // OpenGL's own glCallLists, glNewList and glDeleteLists below
#include "platform/gl/wgl.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/gl_context.h"
#include "platform/app/internal.h"
#include "platform/host/host.h"
#include "platform/posix/kept_glyphs.h"

namespace {

struct PlatformDC {
    CWnd* wnd;
    HGDIOBJ font;
};

struct PlatformFont {
    std::string face;
    int height;
    int weight;
    bool italic;
};

PlatformDC* DcOf(HDC dc) { return reinterpret_cast<PlatformDC*>(dc); }

int s_failPixelFormat = 0;
int s_chosenFormat = 0;
PIXELFORMATDESCRIPTOR s_granted = {};
HDC s_currentDC = nullptr;

// After a pixel-format failure the game goes on calling OpenGL (and GLU,
// which needs a context to ask for its version): a hidden 1x1 context takes
// those calls, so they draw nothing and the window shows no picture.
void MakeNullContextCurrent() { host::MakeNullContextCurrent(); }

bool DcIsHost(HDC dc)
{
    return dc && DcOf(dc)->wnd && afx::TheHost().window && afx::TheHost().wnd == DcOf(dc)->wnd;
}

}  // namespace

void PlatformFailPixelFormat(int which)
{
    s_failPixelFormat = which;
}

CClientDC::CClientDC(CWnd* wnd) : m_hDC(reinterpret_cast<HDC>(new PlatformDC{wnd, nullptr})) {}

CClientDC::~CClientDC()
{
    if (s_currentDC == m_hDC)
        s_currentDC = nullptr;
    delete DcOf(m_hDC);
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd)
{
    bool wantsGL = pfd && (pfd->dwFlags & PFD_SUPPORT_OPENGL) && (pfd->dwFlags & PFD_DRAW_TO_WINDOW);
    if (s_failPixelFormat == 1 || !DcIsHost(dc) || !afx::TheHost().hasGL || !wantsGL ||
        pfd->iPixelType != PFD_TYPE_RGBA || pfd->cColorBits > 24 || pfd->cDepthBits > 24) {
        MakeNullContextCurrent();
        return 0;
    }
    return 1;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd)
{
    if (s_failPixelFormat == 2 || format != 1 || !pfd || !DcIsHost(dc)) {
        MakeNullContextCurrent();
        return FALSE;
    }
    if (!afx::AdoptWindowContext()) {
        MakeNullContextCurrent();
        return FALSE;
    }
    s_chosenFormat = format;
    s_granted = *pfd;
    const host::GLFormat granted = host::GrantedFormat();
    s_granted.cColorBits = (BYTE)(granted.red + granted.green + granted.blue);
    s_granted.cRedBits = (BYTE)granted.red;
    s_granted.cGreenBits = (BYTE)granted.green;
    s_granted.cBlueBits = (BYTE)granted.blue;
    s_granted.cDepthBits = (BYTE)granted.depth;
    s_granted.dwFlags =
        PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (granted.doubleBuffer ? (DWORD)PFD_DOUBLEBUFFER : 0u);
    return TRUE;
}

int GetPixelFormat(HDC dc)
{
    return DcIsHost(dc) ? s_chosenFormat : 0;
}

int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* pfd)
{
    if (!DcIsHost(dc) || format != 1)
        return 0;
    if (pfd && size >= sizeof(PIXELFORMATDESCRIPTOR))
        *pfd = s_granted;
    return 1;
}

HGLRC wglCreateContext(HDC dc)
{
    return DcIsHost(dc) ? (HGLRC)afx::WindowContext() : nullptr;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    if (context && !DcIsHost(dc))
        return FALSE;
    if (!afx::MakeWindowContextCurrent((host::GLContext)context))
        return FALSE;
    s_currentDC = context ? dc : nullptr;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context)
{
    if (!afx::ReleaseWindowContext((host::GLContext)context))
        return FALSE;
    ForgetKeptGlyphs((host::GLContext)context);
    return TRUE;
}

HGLRC wglGetCurrentContext()
{
    return s_currentDC ? (HGLRC)host::CurrentContext() : nullptr;
}

HDC wglGetCurrentDC()
{
    return s_currentDC;
}

PROC wglGetProcAddress(LPCSTR name)
{
    return name && wglGetCurrentContext() ? reinterpret_cast<PROC>(host::GLProcAddress(name)) : nullptr;
}

BOOL SwapBuffers(HDC dc)
{
    if (!DcIsHost(dc) || !afx::WindowContext())
        return FALSE;
    afx::PresentFrame();
    return TRUE;
}

// ---- fonts -------------------------------------------------------------------

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR faceName)
{
    return reinterpret_cast<HFONT>(new PlatformFont{faceName ? faceName : "", height, weight, italic != 0});
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc)
        return nullptr;
    HGDIOBJ old = DcOf(dc)->font;
    DcOf(dc)->font = object;
    return old;
}

BOOL DeleteObject(HGDIOBJ object)
{
    delete (PlatformFont*)object;
    return TRUE;
}

// One glBitmap per character: the glyph's 1-bit picture, its origin at the
// baseline, advancing the raster position by the glyph's width. GDI's
// positive font height is the cell height (ascent + descent).
namespace {

struct BitmapLists {
    DWORD listBase;
    std::vector<KeptGlyph> glyphs;  // what each list draws, by index
};

bool CompileGlyphList(void* user, int index, const host::GlyphImage& glyph)
{
    BitmapLists& lists = *static_cast<BitmapLists*>(user);
    int w = glyph.width, h = glyph.height, rowBytes = (w + 7) / 8;
    KeptGlyph& kept = lists.glyphs[index];
    kept.bits.assign((size_t)std::max(1, rowBytes * h), 0);
    for (int y = 0; y < h; y++) {
        const unsigned char* src = glyph.bits + (glyph.pitch >= 0 ? y * glyph.pitch : (h - 1 - y) * -glyph.pitch);
        unsigned char* dst = kept.bits.data() + (size_t)(h - 1 - y) * rowBytes;  // bottom row first
        if (glyph.oneBit) {
            std::copy(src, src + rowBytes, dst);
        } else {
            for (int x = 0; x < w; x++)
                if (src[x] >= 128)
                    dst[x / 8] |= (unsigned char)(0x80 >> (x % 8));
        }
    }
    kept.draws = true;
    kept.width = w;
    kept.height = h;
    kept.xorig = (GLfloat)-glyph.left;
    kept.yorig = (GLfloat)(h - glyph.top);
    kept.xmove = (GLfloat)glyph.advance;
    glNewList(lists.listBase + index, GL_COMPILE);
    glBitmap(kept.width, kept.height, kept.xorig, kept.yorig, kept.xmove, 0, kept.bits.data());
    glEndList();
    return true;
}

}  // namespace

BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    if (!dc || !DcOf(dc)->font || !host::CurrentContext())
        return FALSE;
    const PlatformFont* font = (const PlatformFont*)DcOf(dc)->font;
    std::vector<uint32_t> codes(count);
    for (DWORD i = 0; i < count; i++) {
        unsigned code = first + i;
        uint32_t cp = code < 256 ? afx::Cp1252ToUnicode((unsigned char)code) : 0;
        codes[i] = cp >= 0x20 ? cp : 0;
    }
    host::FontRequest request;
    request.family = font->face.c_str();
    request.bold = font->weight >= FW_BOLD;
    request.sizeKind = font->height < 0 ? host::FontRequest::NOMINAL_HEIGHT : host::FontRequest::CELL_HEIGHT;
    request.pixels = std::abs(font->height);
    request.monochrome = true;

    GLint alignment;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    BitmapLists lists{listBase, std::vector<KeptGlyph>(count)};
    const bool found = host::RenderGlyphs(request, codes.data(), (int)count, nullptr, CompileGlyphList, &lists);
    if (found) {
        // Codes without a glyph draw nothing and do not move the raster position.
        for (DWORD i = 0; i < count; i++) {
            if (!lists.glyphs[i].draws) {
                glNewList(listBase + i, GL_COMPILE);
                glEndList();
            }
        }
        KeepGlyphs(listBase, std::move(lists.glyphs));
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return found ? TRUE : FALSE;
}
