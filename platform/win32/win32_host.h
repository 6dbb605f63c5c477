#pragma once
// What the win32 back end offers beyond the host interface (platform/host/host.h):
// the real handles of the one native window, for the parts of the platform
// that hand them to the real Win32 and WGL calls the game makes.
#include <windows.h>

namespace host {
namespace win32 {

// The host window and its device context (CS_OWNDC: the same for the
// window's life); null without a window.
HWND Window();
HDC WindowDC();

// wglUseFontBitmapsA, then the lists of glyphs whose bitmap is empty (space,
// no-break space) made again as a bare advance of the glyph's width. Wine
// hands Mesa a null bitmap for them, which leaves those lists empty and
// raises GL_OUT_OF_MEMORY; on Windows the repair redefines them as they were.
BOOL UseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase);

}  // namespace win32
}  // namespace host
