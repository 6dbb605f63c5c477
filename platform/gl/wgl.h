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
// - wglGetProcAddress answers the address of an OpenGL function past 1.1 (a
//   later version's or an extension's) of the current context, or null when
//   the driver has none or no context is current.
// - CreateFontA finds its face through the system's font matching ("Arial"
//   maps to a metric-compatible face).
// The calls have their Win32 names and signatures (platform/app/wintypes.h);
// the device context class is the framework's.
#include "platform/app/afx.h"
#include "platform/app/wintypes.h"

// The client-area device context of a window.
class CClientDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC();
    HDC GetSafeHdc() const { return m_hDC; }
    HDC m_hDC;
};

#ifdef _WIN32
// On Windows the SDK declares these calls. The pixel format calls make the
// real call and then, as the context calls and the buffer swap do, go to the
// framework's owner of the window's one context, which draws its dialogs
// over the game's picture at each swap (platform/win32/win32_wgl.cpp,
// platform/app/gl_context.h); wglUseFontBitmapsA
// also repairs the lists of empty glyphs that Wine leaves without their
// advance. GDI's fonts, GetPixelFormat, DescribePixelFormat and
// wglGetCurrentDC/Context and wglGetProcAddress are the SDK's own.
int glzChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd);
BOOL glzSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd);
HGLRC glzCreateContext(HDC dc);
BOOL glzMakeCurrent(HDC dc, HGLRC context);
BOOL glzDeleteContext(HGLRC context);
BOOL glzSwapBuffers(HDC dc);
BOOL glzUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase);
#ifndef GLZ_WGL_IMPLEMENTATION
#define ChoosePixelFormat glzChoosePixelFormat
#define SetPixelFormat glzSetPixelFormat
#define wglCreateContext glzCreateContext
#define wglMakeCurrent glzMakeCurrent
#define wglDeleteContext glzDeleteContext
#define SwapBuffers glzSwapBuffers
#define wglUseFontBitmapsA glzUseFontBitmapsA
#endif
#endif

#ifndef _WIN32
// The font lists' characters are drawn as the lists would draw them, but each
// glyph's bitmap is given to glBitmap at the call rather than played from its
// list: a software renderer (Mesa's) draws a list's bitmap as a textured
// quad of its own, and bitmaps given in a row, all of one colour, as one.
// glCallLists draws the characters of lists that wglUseFontBitmapsA made in
// the current context that way (fonts of cells up to 32 pixels high) and
// calls every other list as before; glNewList and glDeleteLists through
// these names end that for the lists they name. Real OpenGL under its own
// names everywhere else.
#include <GL/gl.h>
void glzCallLists(GLsizei n, GLenum type, const GLvoid* lists);
void glzNewList(GLuint list, GLenum mode);
void glzDeleteLists(GLuint list, GLsizei range);
#ifndef GLZ_WGL_IMPLEMENTATION
#define glCallLists glzCallLists
#define glNewList glzNewList
#define glDeleteLists glzDeleteLists
#endif
#endif

// Test seam: make the next ChoosePixelFormat (1) or SetPixelFormat (2) fail; 0 restores.
void PlatformFailPixelFormat(int which);

// The largest width or height a picture may have to become a texture: 4096,
// or the current context's GL_MAX_TEXTURE_SIZE when that is smaller. The
// picture readers refuse anything larger before allocating for it.
enum { MAX_PICTURE_SIDE = 4096 };
int MaxTextureSide();
