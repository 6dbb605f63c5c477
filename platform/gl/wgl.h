#pragma once
// The OpenGL window binding: pixel format, rendering context, buffer swap and
// bitmap fonts, under the names the game uses.
//
// What the game relies on:
// - The main window's device context can get a double-buffered RGBA format
//   with 24 colour and 24 depth bits and a compatibility-profile context;
//   ChoosePixelFormat answers 0 and SetPixelFormat FALSE when it cannot.
// - SwapBuffers presents the frame; dialogs and message boxes open inside the
//   main window are drawn over it first.
// - wglUseFontBitmapsA builds one display list per character code: a glyph
//   bitmap of the selected font drawn at the raster position, advancing it by
//   the glyph's width. Codes are Windows-1252.
#include "platform/app/wintypes.h"

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    BYTE cAlphaBits, cAlphaShift;
    BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");

enum : DWORD { PFD_DOUBLEBUFFER = 0x01, PFD_DRAW_TO_WINDOW = 0x04, PFD_SUPPORT_OPENGL = 0x20 };
enum : BYTE { PFD_TYPE_RGBA = 0, PFD_MAIN_PLANE = 0 };

// The client-area device context of a window.
class CClientDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC();
    HDC GetSafeHdc() const { return m_hDC; }
    HDC m_hDC;
};

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd);
int GetPixelFormat(HDC dc);
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* pfd);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
BOOL SwapBuffers(HDC dc);

enum { FW_BOLD = 700 };
// A font of the given face, cell height in pixels and weight; the face is found
// through fontconfig ("Arial" maps to a metric-compatible face).
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const char* faceName);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Builds display lists listBase + i for codes first + i, i < count, from the
// font selected into dc. FALSE when no font or no context.
BOOL wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase);

// Test seam: make the next ChoosePixelFormat (1) or SetPixelFormat (2) fail; 0 restores.
void PlatformFailPixelFormat(int which);

// The largest width or height a picture may have to become a texture: 4096,
// or the current context's GL_MAX_TEXTURE_SIZE when that is smaller. The
// picture readers refuse anything larger before allocating for it.
enum { MAX_PICTURE_SIDE = 4096 };
int MaxTextureSide();
