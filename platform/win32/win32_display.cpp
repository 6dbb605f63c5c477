// The display on Win32: the host window, its window procedure (which queues
// the window's events), its WGL contexts and presenting. Shared by the win32
// and headless back ends (see win32_display.h).
#include "platform/win32/win32_display.h"

#include <GL/gl.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/app/key_message.h"
#include "platform/host/host.h"

namespace win32 {
namespace {

// The state of the one host window, shared by the window procedure and the host functions. It has
// no lock, so it belongs to the thread that made the window, where its messages are dispatched.
// Creating and destroying the window both reset it as a whole.
struct Display {
    HWND window = nullptr;
    HDC dc = nullptr;
    DWORD style = 0;              // the style it was made with (PlaceHostWindow may make it borderless)
    bool hasGL = false;
    bool minimized = false;
    wchar_t highSurrogate = 0;    // first half of a typed character outside the BMP
    std::vector<Event> events;
};

Display& D()
{
    static Display display;
    return display;
}

const wchar_t kWindowClass[] = L"GlimmazeHost";

// Encodes one code point in one to four bytes: U+20AC takes the three-byte branch and gives E2 82
// AC. QueueChar joins or drops surrogate halves first, so none arrives here.
std::string Utf8(uint32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    return out;
}

Event Of(Event::Kind kind)
{
    Event e;
    e.kind = kind;
    return e;
}

void Queue(Event e) { D().events.push_back(std::move(e)); }

void QueueKey(bool down, WPARAM vk, LPARAM flags)
{
    Event e = Of(Event::KEY);
    e.down = down;
    e.vk = unsigned(vk);
    e.alt = keymsg::WithAlt(flags);
    // Windows marks the key as previously down in key-up messages too, so only a key-down can
    // count as a repeat.
    e.repeat = down && keymsg::WasDown(flags);
    Queue(e);
}

void QueueChar(wchar_t unit)
{
    Display& d = D();
    uint32_t code = unit;
    // The first half of a pair queues nothing and waits for the next WM_CHAR. A second first half
    // replaces it.
    if (unit >= 0xD800 && unit < 0xDC00) {
        d.highSurrogate = unit;
        return;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
        // A second half with no first half before it is dropped, as it stands for no character.
        if (!d.highSurrogate)
            return;
        // Each half carries ten bits: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        code = 0x10000 + ((uint32_t(d.highSurrogate) - 0xD800) << 10) + (unit - 0xDC00);
    }
    // Also cleared by an ordinary character, so a stale first half cannot join a later second
    // half.
    d.highSurrogate = 0;
    if (code < 0x20 || code == 0x7F)  // Enter, Backspace, Esc, Tab: keys, not text
        return;
    Event e = Of(Event::TEXT);
    e.text = Utf8(code);
    Queue(e);
}

LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Display& d = D();
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Not passed on: Alt and F10 would enter the window menu's mode, and
        // Alt+F4 would close the window behind the framework's back (the
        // framework handles both keys itself).
        QueueKey(true, wParam, lParam);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        QueueKey(false, wParam, lParam);
        return 0;
    case WM_CHAR:
        QueueChar(wchar_t(wParam));
        return 0;
    case WM_SYSCHAR:
        return 0;  // Alt+letter: no menu, no beep
    case WM_CLOSE:
        // Only reported: the default handling would destroy the window while D() still holds its
        // handles.
        Queue(Of(Event::CLOSE));
        return 0;
    case WM_SIZE:
        // Leaves out the sizes sent while CreateWindowExW is still running, when d.window is null,
        // and those of the window MakeNullContextCurrent makes from the same class.
        if (hwnd != d.window)
            break;
        // Minimizing queues no RESIZED, so the reader does not see the size of a minimized window.
        // On the way back RESTORED comes first, then the new size.
        if (wParam == SIZE_MINIMIZED) {
            d.minimized = true;
            Queue(Of(Event::MINIMIZED));
        } else {
            if (d.minimized) {
                d.minimized = false;
                Queue(Of(Event::RESTORED));
            }
            Event e = Of(Event::RESIZED);
            e.width = LOWORD(lParam);
            e.height = HIWORD(lParam);
            Queue(e);
        }
        return 0;
    case WM_PAINT:
        // Marks the window as painted. Without this Windows would keep producing WM_PAINT and the
        // loop in TakeEvents would not end.
        ValidateRect(hwnd, nullptr);
        if (hwnd == d.window)
            Queue(Of(Event::EXPOSED));
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the picture covers everything
    case WM_ACTIVATEAPP:
        if (!wParam)
            Queue(Of(Event::FOCUS_LOST));  // another program's window took the keyboard
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_KEYMENU)
            return 0;
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterHostClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = HostWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kWindowClass;
        // A failed registration leaves the flag false, so the next call tries again.
        registered = RegisterClassW(&wc) != 0;
    }
    return registered;
}


// The outer rectangle of a window whose client area is x, y, width x height.
RECT OuterRect(int x, int y, int width, int height, DWORD style)
{
    // The client area is at least 1 x 1. AdjustWindowRect then grows the rectangle outwards for
    // the frame, so a captioned window with its client area at 0, 0 gets a negative left and top.
    RECT r = {x, y, x + std::max(1, width), y + std::max(1, height)};
    AdjustWindowRect(&r, style, FALSE);
    return r;
}

}  // namespace

// 24 colour bits, 24 depth bits, no stencil, double-buffered: what the game asks for.
bool SetGLFormat(HDC dc)
{
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    // Picks the nearest format the driver has, which may differ from the request; GrantedFormat
    // reads back the real one. A window's pixel format can be set only once, so this runs once for
    // each window.
    int format = ChoosePixelFormat(dc, &pfd);
    return format != 0 && SetPixelFormat(dc, format, &pfd);
}

HWND HostWindow() { return D().window; }

HDC HostDC() { return D().dc; }

void SwapHostWindow()
{
    if (D().dc)
        SwapBuffers(D().dc);
}

void TakeEvents(std::vector<Event>* events)
{
    MSG msg;
    // The null window takes the messages of every window of this thread. TranslateMessage posts
    // the WM_CHAR for a key-down, which this same loop then picks up, so typed text arrives in the
    // same batch as its key.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    events->clear();
    // Hands over the whole queue without copying and leaves the caller's emptied vector to collect
    // the next events.
    events->swap(D().events);
}

std::wstring Widen(const char* utf8)
{
    if (!utf8 || !*utf8)
        return std::wstring();
    // A length of -1 counts the terminating null as well: "ab" gives n = 3, and the resize below
    // cuts the string back to 2.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], n);
    out.resize(size_t(n) - 1);
    return out;
}

}  // namespace win32

namespace host {

using win32::D;

bool OpenDisplay() { return true; }

bool CreateHostWindow(const WindowParams& params, bool* hasGL)
{
    win32::Display& d = D();
    *hasGL = false;
    // There is one host window at a time; a second request fails and leaves the first as it was.
    if (d.window || !win32::RegisterHostClass())
        return false;
    const win32::DisplayConfig config = win32::TheDisplayConfig();
    int w = params.width, h = params.height;
    // The fixed size applies only when both sides are set; otherwise the caller's size is used.
    if (config.fixedWidth > 0 && config.fixedHeight > 0)
        w = config.fixedWidth, h = config.fixedHeight;
    // WS_VISIBLE is left out, so the window stays hidden until ShowHostWindow.
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                  (params.caption ? (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) : WS_POPUP);
    RECT r = win32::OuterRect(params.x, params.y, w, h, style);
    HWND window = CreateWindowExW(0, win32::kWindowClass, win32::Widen(params.title).c_str(), style, r.left,
                                  r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return false;
    // Starts from a clean state, without events left over from before, and so has to come before
    // the fields are filled in.
    d = win32::Display();
    d.window = window;
    d.dc = GetDC(window);
    d.style = style;
    // Failing to get a pixel format does not fail the call: the window stays, and the caller
    // learns from hasGL that CreateContext will return null.
    d.hasGL = win32::SetGLFormat(d.dc);
    *hasGL = d.hasGL;
    return true;
}

void DestroyHostWindow()
{
    win32::Display& d = D();
    if (!d.window)
        return;
    // A context still drawing to this window is released before its device context goes away.
    if (wglGetCurrentDC() == d.dc)
        wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(d.window, d.dc);
    ::DestroyWindow(d.window);
    // Reset last, because DestroyWindow sends messages to HostWindowProc, which still reads this
    // state and may queue events. Those are discarded here.
    d = win32::Display();
}

void PlaceHostWindow(int x, int y, int width, int height, bool fullscreenDisplay, bool caption, bool resizable)
{
    win32::Display& d = D();
    const win32::DisplayConfig config = win32::TheDisplayConfig();
    if (!d.window || (config.fixedWidth > 0 && config.fixedHeight > 0))
        return;
    const bool fullscreen = fullscreenDisplay && config.allowFullscreen;
    // Visibility is one of the style bits, so it is carried over; writing the new style without it
    // would mark a shown window as hidden.
    const DWORD visible = DWORD(GetWindowLongW(d.window, GWL_STYLE)) & WS_VISIBLE;
    // This borderless style is kept for full screen only. A window with a caption gets a frame
    // built afresh, and otherwise the style from creation is used again.
    DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!fullscreen && caption)
        style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                (resizable ? (WS_THICKFRAME | WS_MAXIMIZEBOX) : 0);
    else if (!fullscreen)
        style = d.style;
    SetWindowLongW(d.window, GWL_STYLE, LONG(style | visible));
    // Full screen covers the display given by its rectangle, as it is.
    RECT r = fullscreen ? RECT{x, y, x + width, y + height} : win32::OuterRect(x, y, width, height, style);
    // SWP_FRAMECHANGED makes Windows apply the style set above, as it caches the frame. Full
    // screen also goes to the top of the window order; a normal window keeps its place.
    SetWindowPos(d.window, fullscreen ? HWND_TOP : nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | (fullscreen ? 0 : SWP_NOZORDER));
}

void ShowHostWindow(bool show)
{
    HWND window = D().window;
    if (!window || win32::TheDisplayConfig().offscreen)
        return;
    ::ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    if (show) {
        SetForegroundWindow(window);
        SetFocus(window);
    }
}

void SetHostIcon(int width, int height, const unsigned char* rgba)
{
    HWND window = D().window;
    if (!window || width <= 0 || height <= 0 || !rgba)
        return;
    // The V5 header is used because it can name an alpha mask, which gives the icon smooth
    // transparency.
    BITMAPV5HEADER header = {};
    header.bV5Size = sizeof(header);
    header.bV5Width = width;
    header.bV5Height = -height;  // top row first
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                     nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!color)
        return;
    auto* out = static_cast<unsigned char*>(bits);
    // Swaps red and blue, since the masks put blue in the lowest byte: 10 20 30 FF becomes 30 20
    // 10 FF. Rows of 32-bit pixels have no padding, so one index runs through the whole picture.
    for (int i = 0; i < width * height; ++i) {
        out[i * 4 + 0] = rgba[i * 4 + 2];
        out[i * 4 + 1] = rgba[i * 4 + 1];
        out[i * 4 + 2] = rgba[i * 4 + 0];
        out[i * 4 + 3] = rgba[i * 4 + 3];
    }
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ICONINFO info = {TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are deleted whether or not it worked.
    DeleteObject(mask);
    DeleteObject(color);
    if (!icon)
        return;
    // One icon serves both sizes. The old one is destroyed only after the small slot has been
    // changed too, because that slot was using the same handle.
    HICON old = HICON(SendMessageW(window, WM_SETICON, ICON_BIG, LPARAM(icon)));
    SendMessageW(window, WM_SETICON, ICON_SMALL, LPARAM(icon));
    if (old && old != icon)
        DestroyIcon(old);
}

void MinimizeHostWindow()
{
    if (D().window && !win32::TheDisplayConfig().offscreen)
        ::ShowWindow(D().window, SW_MINIMIZE);
}

void RestoreHostWindow()
{
    if (D().window && !win32::TheDisplayConfig().offscreen)
        ::ShowWindow(D().window, SW_RESTORE);
}

void DrawableSize(int* width, int* height)
{
    // Without a window both sizes come out as 0.
    RECT r = {0, 0, 0, 0};
    if (D().window)
        GetClientRect(D().window, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

bool HasKeyboardFocus()
{
    // GetFocus sees only windows of the calling thread, so this has to be asked on the window's
    // own thread.
    return D().window && GetFocus() == D().window;
}

// ---- OpenGL ----------------------------------------------------------------

GLContext CreateContext()
{
    win32::Display& d = D();
    if (!d.window || !d.hasGL)
        return nullptr;
    HGLRC context = wglCreateContext(d.dc);
    if (!context)
        return nullptr;
    // Swap interval 0, set while the new context is current.
    HGLRC oldContext = wglGetCurrentContext();
    HDC oldDC = wglGetCurrentDC();
    // wglGetProcAddress works only with a current context, so the new one is made current briefly
    // and the caller's is put back afterwards. Creating a context thus does not change which one
    // is current.
    if (wglMakeCurrent(d.dc, context)) {
        typedef BOOL(WINAPI * SwapInterval)(int);
        auto swapInterval = reinterpret_cast<SwapInterval>(reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
        // The extension may be absent; the driver's own swap interval then stays in force.
        if (swapInterval)
            swapInterval(0);
        wglMakeCurrent(oldDC, oldContext);
    }
    return reinterpret_cast<GLContext>(context);
}

bool MakeCurrent(GLContext context)
{
    HGLRC rc = reinterpret_cast<HGLRC>(context);
    if (!D().window)
        return false;
    // A null context releases the current one, but even that returns false when there is no host
    // window.
    return wglMakeCurrent(rc ? D().dc : nullptr, rc) != FALSE;
}

void DeleteContext(GLContext context)
{
    HGLRC rc = reinterpret_cast<HGLRC>(context);
    if (!rc)
        return;
    // Released first, so the thread is not left with a deleted context as its current one.
    if (wglGetCurrentContext() == rc)
        wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
}

GLContext CurrentContext() { return reinterpret_cast<GLContext>(wglGetCurrentContext()); }

void* GLProcAddress(const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }

GLFormat GrantedFormat()
{
    GLFormat format = {};
    HDC dc = D().dc;
    int index = dc ? GetPixelFormat(dc) : 0;
    PIXELFORMATDESCRIPTOR pfd = {};
    // Without a window or a pixel format the result is all zeros.
    if (index <= 0 || !DescribePixelFormat(dc, index, sizeof(pfd), &pfd))
        return format;
    format.red = pfd.cRedBits;
    format.green = pfd.cGreenBits;
    format.blue = pfd.cBlueBits;
    format.depth = pfd.cDepthBits;
    format.doubleBuffer = (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0;
    return format;
}

void MakeNullContextCurrent()
{
    // A hidden 1 x 1 window supplies a context that does not depend on the host window. Both are
    // kept for the rest of the process, so later calls only make the context current again.
    static HDC dc = nullptr;
    static HGLRC context = nullptr;
    if (!context && win32::RegisterHostClass()) {
        HWND window = CreateWindowExW(0, win32::kWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        if (window) {
            dc = GetDC(window);
            if (win32::SetGLFormat(dc))
                context = wglCreateContext(dc);
        }
    }
    // If no context could be made, whatever was current stays current.
    if (context)
        wglMakeCurrent(dc, context);
}

}  // namespace host
