// Pixel format, rendering context, buffer swap and bitmap fonts on SDL.
#include "platform/gl/wgl.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/internal.h"
#include "platform/gl/font_file.h"

// Emulates the Win32 pixel format, WGL and font calls on top of SDL and FreeType, around the one
// context held by afx::TheHost(). The calls must come in order: ChoosePixelFormat offers format 1,
// SetPixelFormat creates the context, wglCreateContext hands that same context out, and
// wglMakeCurrent binds it and records the device context in s_currentDC. Most of these calls first
// check through DcIsHost that the device context belongs to the host window. Fonts are plain
// descriptions until wglUseFontBitmapsA finds a font file and compiles the glyphs into display
// lists.
struct PlatformDC {
    CWnd* wnd;
    HGDIOBJ font;
};

// What CreateFontA was asked for; a positive height means the cell height, a negative one the
// nominal height.
struct PlatformFont {
    std::string face;
    int height;
    int weight;
    bool italic;
};

namespace {

// 0 for normal work, 1 to fail ChoosePixelFormat, 2 to fail SetPixelFormat; it stays in force
// until changed.
int s_failPixelFormat = 0;
int s_chosenFormat = 0;
// All zero until SetPixelFormat succeeds, then what DescribePixelFormat reports.
PIXELFORMATDESCRIPTOR s_granted = {};
HDC s_currentDC = nullptr;

// After a pixel-format failure the game goes on calling OpenGL (and GLU,
// which needs a context to ask for its version): a hidden 1x1 context takes
// those calls, so they draw nothing and the window shows no picture.
void MakeNullContextCurrent()
{
    // Static, so repeated failures reuse one window and context; a creation that failed is tried
    // again on the next call.
    static SDL_Window* window = nullptr;
    static SDL_GLContext context = nullptr;
    if (!window && afx::EnsureVideo())
        window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window && !context)
        context = SDL_GL_CreateContext(window);
    if (window && context)
        SDL_GL_MakeCurrent(window, context);
}

bool DcIsHost(HDC dc)
{
    return dc && dc->wnd && afx::TheHost().window && afx::TheHost().wnd == dc->wnd;
}

}  // namespace

void PlatformFailPixelFormat(int which)
{
    s_failPixelFormat = which;
}

CClientDC::CClientDC(CWnd* wnd) : m_hDC(new PlatformDC{wnd, nullptr}) {}

CClientDC::~CClientDC()
{
    // Without this, wglGetCurrentDC would return a freed pointer. The OpenGL context itself stays
    // current.
    if (s_currentDC == m_hDC)
        s_currentDC = nullptr;
    delete m_hDC;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd)
{
    // A null pfd makes wantsGL false, so the test below stops before it reads pfd's fields.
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
    afx::Host& host = afx::TheHost();
    // A repeated call keeps the existing context and just records the format again.
    if (!host.context) {
        host.context = SDL_GL_CreateContext(host.window);
        if (!host.context) {
            MakeNullContextCurrent();
            return FALSE;
        }
        host.ownsContext = false;
        // Swaps do not wait for the display's vertical retrace.
        SDL_GL_SetSwapInterval(0);
    }
    s_chosenFormat = format;
    // The request is copied first, then the fields SDL can report are overwritten with the granted
    // values: 8 + 8 + 8 gives 24 colour bits, even if 16 were asked for.
    s_granted = *pfd;
    int red = 0, green = 0, blue = 0, depth = 0, doubleBuffer = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    s_granted.cColorBits = (BYTE)(red + green + blue);
    s_granted.cRedBits = (BYTE)red;
    s_granted.cGreenBits = (BYTE)green;
    s_granted.cBlueBits = (BYTE)blue;
    s_granted.cDepthBits = (BYTE)depth;
    s_granted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffer ? (DWORD)PFD_DOUBLEBUFFER : 0u);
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
    // Nothing is created here, so repeated calls return the same handle. After wglDeleteContext it
    // returns null until SetPixelFormat has made a new context.
    if (!DcIsHost(dc) || !afx::TheHost().context)
        return nullptr;
    return (HGLRC)afx::TheHost().context;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    afx::Host& host = afx::TheHost();
    if (!context) {
        if (host.window)
            SDL_GL_MakeCurrent(host.window, nullptr);
        s_currentDC = nullptr;
        return TRUE;
    }
    if (!DcIsHost(dc) || (SDL_GLContext)context != host.context)
        return FALSE;
    if (SDL_GL_MakeCurrent(host.window, (SDL_GLContext)context) != 0)
        return FALSE;
    s_currentDC = dc;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context)
{
    afx::Host& host = afx::TheHost();
    if (!context || (SDL_GLContext)context != host.context)
        return FALSE;
    SDL_GL_DeleteContext(host.context);
    host.context = nullptr;
    return TRUE;
}

HGLRC wglGetCurrentContext()
{
    // SDL may have a context current that wglMakeCurrent never bound, such as the hidden one;
    // s_currentDC is then null unless an earlier binding still stands.
    return s_currentDC ? (HGLRC)SDL_GL_GetCurrentContext() : nullptr;
}

HDC wglGetCurrentDC()
{
    return s_currentDC;
}

BOOL SwapBuffers(HDC dc)
{
    if (!DcIsHost(dc) || !afx::TheHost().context)
        return FALSE;
    afx::PresentFrame();
    return TRUE;
}

// ---- fonts -------------------------------------------------------------------

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD, const char* faceName)
{
    // No font file is looked up yet, so an unknown face does not fail here. The caller owns the
    // result and frees it with DeleteObject.
    return new PlatformFont{faceName ? faceName : "", height, weight, italic != 0};
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    if (!dc)
        return nullptr;
    // The device context borrows the font and never frees it. The first selection returns null, as
    // a new device context has no font.
    HGDIOBJ old = dc->font;
    dc->font = object;
    return old;
}

BOOL DeleteObject(HGDIOBJ object)
{
    // Treats whatever it gets as a PlatformFont, so pass nothing but results of CreateFontA, and
    // none that a device context will still use.
    delete (PlatformFont*)object;
    return TRUE;
}

// One glBitmap per character: the glyph's 1-bit picture, its origin at the
// baseline, advancing the raster position by the glyph's width. GDI's
// positive font height is the cell height (ascent + descent).
BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    if (!dc || !dc->font || !SDL_GL_GetCurrentContext())
        return FALSE;
    const PlatformFont* font = (const PlatformFont*)dc->font;
    std::string file = FindFontFile(font->face.c_str(), font->weight >= FW_BOLD);
    FT_Library lib;
    if (file.empty() || FT_Init_FreeType(&lib) != 0)
        return FALSE;
    FT_Face face;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        return FALSE;
    }
    FT_Size_RequestRec request = {};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    // FreeType takes sizes in 1/64 pixel: a height of -16 becomes 1024, with the sign choosing the
    // request type.
    request.height = (FT_Long)std::abs(font->height) * 64;
    if (font->height < 0)
        request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    FT_Request_Size(face, &request);

    GLint alignment;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The rows built below are packed to whole bytes. With OpenGL's default alignment of 4, a 9
    // pixel wide glyph's 2-byte rows would be read 4 bytes apart and come out garbled.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> bits;
    for (DWORD i = 0; i < count; i++) {
        unsigned code = first + i;
        // Codes past 255 become 0, which the test below skips along with control characters. Their
        // lists are still created, but empty, so listBase + i keeps matching first + i.
        uint32_t cp = code < 256 ? afx::Cp1252ToUnicode((unsigned char)code) : 0;
        glNewList(listBase + i, GL_COMPILE);
        if (cp >= 0x20 && FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
            FT_GlyphSlot g = face->glyph;
            FT_Bitmap& bm = g->bitmap;
            int w = (int)bm.width, h = (int)bm.rows, rowBytes = (w + 7) / 8;
            // At least one byte, so that a glyph without pixels, such as a space, still has a
            // buffer; its glBitmap call then just advances.
            bits.assign((size_t)std::max(1, rowBytes * h), 0);
            for (int y = 0; y < h; y++) {
                // A negative pitch means the rows are stored bottom first, so top row 0 is found
                // at h - 1 rows into the buffer.
                const unsigned char* src = bm.buffer + (bm.pitch >= 0 ? y * bm.pitch : (h - 1 - y) * -bm.pitch);
                unsigned char* dst = bits.data() + (size_t)(h - 1 - y) * rowBytes;  // bottom row first
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                    std::copy(src, src + rowBytes, dst);
                } else {
                    // Coverage bytes are cut to one bit at half intensity, leftmost pixel in the
                    // highest bit: x = 10 sets 0x20 in byte 1.
                    for (int x = 0; x < w; x++)
                        if (src[x] >= 128)
                            dst[x / 8] |= (unsigned char)(0x80 >> (x % 8));
                }
            }
            // The origin counts up from the bitmap's bottom row: 12 rows with the top 9 above the
            // baseline put it 3 rows up, leaving 3 below the baseline. The advance is in 1/64
            // pixel, so 640 moves 10 pixels.
            glBitmap(w, h, (GLfloat)-g->bitmap_left, (GLfloat)(h - g->bitmap_top), (GLfloat)(g->advance.x >> 6), 0,
                     bits.data());
        }
        glEndList();
    }
    // glBitmap unpacked its data while the lists were compiled, so restoring the caller's
    // alignment cannot affect them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return TRUE;
}

int MaxTextureSide()
{
    GLint size = 0;
    // glGetString returns null without a current context; size then stays 0 and the answer is
    // 4096. A driver limit of 2048 gives 2048, and 16384 gives 4096.
    if (glGetString(GL_VERSION))
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 && size < MAX_PICTURE_SIDE ? (int)size : (int)MAX_PICTURE_SIDE;
}
