#pragma once
// The win32 folder's display, shared by the win32 back end and, on Windows,
// the headless one (which draws into a hidden window). Internal to the back
// ends, apart from the handles the platform's own Win32 and WGL calls need.
#include <windows.h>

#include <string>
#include <vector>

namespace win32 {

// How the linked back end wants the display; each back end defines it.
struct DisplayConfig {
    bool offscreen;        // the window is never shown (real OpenGL, nothing on the screen)
    int fixedWidth;        // > 0: the window's client area always has this size
    int fixedHeight;
    bool allowFullscreen;  // a borderless window covering the desktop becomes fullscreen
};
DisplayConfig TheDisplayConfig();

// The host window and its device context (CS_OWNDC: the same for the
// window's life); null without a window.
HWND HostWindow();
HDC HostDC();
// Shows the host window's back buffer.
void SwapHostWindow();

// A native event of the host window, queued by its window procedure until
// the back end's PumpEvents reports it.
struct Event {
    enum Kind { KEY, TEXT, CLOSE, RESIZED, MINIMIZED, RESTORED, EXPOSED, FOCUS_LOST } kind = KEY;
    bool down = false, alt = false, repeat = false;
    unsigned vk = 0;
    std::string text;  // UTF-8
    int width = 0, height = 0;
};
// Takes the queued events, oldest first (after dispatching the thread's
// pending Windows messages).
void TakeEvents(std::vector<Event>* events);

// Gives a window's device context the pixel format every OpenGL window here
// uses: 24 colour bits, 24 depth bits, no stencil, double-buffered.
bool SetGLFormat(HDC dc);

// UTF-8 to UTF-16 for the wide Win32 calls.
std::wstring Widen(const char* utf8);

}  // namespace win32
