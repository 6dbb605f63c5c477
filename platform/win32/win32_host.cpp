// The win32 back end: the host interface over the real Win32 (one native
// window with a WGL context, the window's messages turned into the
// framework's events, GDI glyphs, the shell).
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#undef CreateWindow  // <windows.h>'s macro; host::CreateWindow is ours
#include "platform/host/host.h"
#include "platform/win32/win32_host.h"

namespace {

// ---- text ------------------------------------------------------------------

std::wstring Widen(const char* utf8)
{
    if (!utf8 || !*utf8)
        return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring out((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], n);
    out.resize((size_t)n - 1);
    return out;
}

std::string Utf8(uint32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += (char)code;
    } else if (code < 0x800) {
        out += (char)(0xC0 | (code >> 6));
        out += (char)(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += (char)(0xE0 | (code >> 12));
        out += (char)(0x80 | ((code >> 6) & 0x3F));
        out += (char)(0x80 | (code & 0x3F));
    } else {
        out += (char)(0xF0 | (code >> 18));
        out += (char)(0x80 | ((code >> 12) & 0x3F));
        out += (char)(0x80 | ((code >> 6) & 0x3F));
        out += (char)(0x80 | (code & 0x3F));
    }
    return out;
}

// ---- the window's state --------------------------------------------------------

// A native event waiting for the next PumpEvents.
struct Event {
    enum Kind { KEY, TEXT, CLOSE, RESIZED, MINIMIZED, RESTORED, EXPOSED } kind = KEY;
    bool down = false, alt = false, repeat = false;
    unsigned vk = 0;
    std::string text;
    int width = 0, height = 0;
};

struct Window {
    HWND hwnd = nullptr;
    HDC dc = nullptr;
    DWORD style = 0;               // the style it was made with (PlaceWindow may make it borderless)
    bool hasGL = false;
    bool minimized = false;
    bool cursorVisible = true;
    wchar_t highSurrogate = 0;     // first half of a typed character outside the BMP
    std::vector<Event> pending;
    std::set<HGLRC> contexts;      // made by CreateContext, deleted with the window
};
Window s_window;

// A hidden 1x1 window and context that take GL calls after a pixel-format failure.
HWND s_nullWindow = nullptr;
HDC s_nullDC = nullptr;
HGLRC s_nullContext = nullptr;

const wchar_t kWindowClass[] = L"GlimmazeHost";

Event Of(Event::Kind kind)
{
    Event e;
    e.kind = kind;
    return e;
}

void Push(Event event)
{
    s_window.pending.push_back(std::move(event));
}

void PushKey(bool down, WPARAM vk, LPARAM flags)
{
    Event e = Of(Event::KEY);
    e.down = down;
    e.vk = (unsigned)vk;
    e.alt = (flags & (1 << 29)) != 0;
    e.repeat = down && (flags & (1 << 30)) != 0;
    Push(e);
}

void PushChar(wchar_t unit)
{
    uint32_t code = unit;
    if (unit >= 0xD800 && unit < 0xDC00) {
        s_window.highSurrogate = unit;
        return;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (!s_window.highSurrogate)
            return;
        code = 0x10000 + (((uint32_t)s_window.highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
    }
    s_window.highSurrogate = 0;
    if (code < 0x20 || code == 0x7F)  // Enter, Backspace, Esc, Tab, ...: keys, not text
        return;
    Event e = Of(Event::TEXT);
    e.text = Utf8(code);
    Push(e);
}

LRESULT CALLBACK HostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Not passed on: Alt and F10 would open the (absent) window menu and
        // Alt+F4 would close the window behind the framework's back.
        PushKey(true, wParam, lParam);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        PushKey(false, wParam, lParam);
        return 0;
    case WM_CHAR:
        PushChar((wchar_t)wParam);
        return 0;
    case WM_SYSCHAR:
        return 0;  // Alt+letter: no menu, no beep
    case WM_CLOSE:
        Push(Of(Event::CLOSE));
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
            s_window.minimized = true;
            Push(Of(Event::MINIMIZED));
        } else {
            if (s_window.minimized) {
                s_window.minimized = false;
                Push(Of(Event::RESTORED));
            }
            Event e = Of(Event::RESIZED);
            e.width = LOWORD(lParam);
            e.height = HIWORD(lParam);
            Push(e);
        }
        return 0;
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        Push(Of(Event::EXPOSED));
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the picture covers everything
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            SetCursor(s_window.cursorVisible ? LoadCursor(nullptr, IDC_ARROW) : nullptr);
            return TRUE;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_KEYMENU)
            return 0;
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool RegisterHostClass()
{
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSW wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = HostWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassW(&wc) != 0;
    return registered;
}

// The pixel format the game asks for: 24 colour bits, 24 depth bits, double-buffered.
PIXELFORMATDESCRIPTOR GameFormat()
{
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

bool SetGameFormat(HDC dc)
{
    PIXELFORMATDESCRIPTOR pfd = GameFormat();
    int format = ChoosePixelFormat(dc, &pfd);
    return format != 0 && SetPixelFormat(dc, format, &pfd);
}

// The outer rectangle of a window whose client area is x, y, width x height.
RECT OuterRect(int x, int y, int width, int height, DWORD style)
{
    RECT r = {x, y, x + std::max(1, width), y + std::max(1, height)};
    AdjustWindowRect(&r, style, FALSE);
    return r;
}

// The precise timer period for the process: waits of a few milliseconds
// (the frame timer's 25 ms) instead of the default 15.6 ms steps.
struct TimerPeriod {
    TimerPeriod() { timeBeginPeriod(1); }
    ~TimerPeriod() { timeEndPeriod(1); }
};
TimerPeriod s_timerPeriod;

}  // namespace

namespace host {

// ---- clock and waiting ---------------------------------------------------------

uint64_t NowMs()
{
    static LARGE_INTEGER frequency, start;
    if (!frequency.QuadPart) {
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (uint64_t)((now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
}

void Sleep(uint32_t ms)
{
    ::Sleep(ms);
}

// ---- the host window ---------------------------------------------------------------

bool CreateWindow(const WindowParams& params, bool* hasGL)
{
    if (hasGL)
        *hasGL = false;
    if (s_window.hwnd || !RegisterHostClass())
        return false;
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                  (params.caption ? (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX) : WS_POPUP);
    RECT r = OuterRect(params.x, params.y, params.width, params.height, style);
    HWND hwnd = CreateWindowExW(0, kWindowClass, Widen(params.title).c_str(), style, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return false;
    s_window = Window();
    s_window.hwnd = hwnd;
    s_window.dc = GetDC(hwnd);
    s_window.style = style;
    s_window.hasGL = SetGameFormat(s_window.dc);
    if (hasGL)
        *hasGL = s_window.hasGL;
    return true;
}

void DestroyWindow()
{
    if (!s_window.hwnd)
        return;
    if (wglGetCurrentDC() == s_window.dc)
        wglMakeCurrent(nullptr, nullptr);
    for (HGLRC context : s_window.contexts)
        wglDeleteContext(context);
    ReleaseDC(s_window.hwnd, s_window.dc);
    ::DestroyWindow(s_window.hwnd);
    s_window = Window();
}

bool HasWindow()
{
    return s_window.hwnd != nullptr;
}

void PlaceWindow(int x, int y, int width, int height, bool fullscreenDesktop)
{
    if (!s_window.hwnd)
        return;
    DWORD visible = GetWindowLongW(s_window.hwnd, GWL_STYLE) & WS_VISIBLE;
    DWORD style = fullscreenDesktop ? (WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS) : s_window.style;
    SetWindowLongW(s_window.hwnd, GWL_STYLE, (LONG)(style | visible));
    RECT r;
    if (fullscreenDesktop)
        r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    else
        r = OuterRect(x, y, width, height, style);
    SetWindowPos(s_window.hwnd, fullscreenDesktop ? HWND_TOP : nullptr, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_FRAMECHANGED | SWP_NOACTIVATE | (fullscreenDesktop ? 0 : SWP_NOZORDER));
}

void ShowWindow(bool show)
{
    if (!s_window.hwnd)
        return;
    ::ShowWindow(s_window.hwnd, show ? SW_SHOW : SW_HIDE);
    if (show) {
        SetForegroundWindow(s_window.hwnd);
        SetFocus(s_window.hwnd);
    }
}

void SetWindowIcon(int width, int height, const unsigned char* rgba)
{
    if (!s_window.hwnd || width <= 0 || height <= 0 || !rgba)
        return;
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
    HBITMAP color = CreateDIBSection(screen, (BITMAPINFO*)&header, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!color)
        return;
    auto* out = static_cast<unsigned char*>(bits);
    for (int i = 0; i < width * height; ++i) {
        out[i * 4 + 0] = rgba[i * 4 + 2];
        out[i * 4 + 1] = rgba[i * 4 + 1];
        out[i * 4 + 2] = rgba[i * 4 + 0];
        out[i * 4 + 3] = rgba[i * 4 + 3];
    }
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ICONINFO info = {TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    if (!icon)
        return;
    HICON old = (HICON)SendMessageW(s_window.hwnd, WM_SETICON, ICON_BIG, (LPARAM)icon);
    SendMessageW(s_window.hwnd, WM_SETICON, ICON_SMALL, (LPARAM)icon);
    if (old && old != icon)
        DestroyIcon(old);
}

void MinimizeWindow()
{
    if (s_window.hwnd)
        ::ShowWindow(s_window.hwnd, SW_MINIMIZE);
}

void RestoreWindow()
{
    if (s_window.hwnd)
        ::ShowWindow(s_window.hwnd, SW_RESTORE);
}

void DrawableSize(int* width, int* height)
{
    RECT r = {0, 0, 0, 0};
    if (s_window.hwnd)
        GetClientRect(s_window.hwnd, &r);
    if (width)
        *width = r.right - r.left;
    if (height)
        *height = r.bottom - r.top;
}

bool HasKeyboardFocus()
{
    return s_window.hwnd && GetFocus() == s_window.hwnd;
}

// ---- OpenGL ---------------------------------------------------------------------

GLContext CreateContext()
{
    if (!s_window.hwnd || !s_window.hasGL)
        return nullptr;
    HGLRC context = wglCreateContext(s_window.dc);
    if (!context)
        return nullptr;
    s_window.contexts.insert(context);
    // Swap interval 0, set while the new context is current.
    HGLRC oldContext = wglGetCurrentContext();
    HDC oldDC = wglGetCurrentDC();
    if (wglMakeCurrent(s_window.dc, context)) {
        typedef BOOL(WINAPI * SwapInterval)(int);
        auto swapInterval = (SwapInterval)(void*)wglGetProcAddress("wglSwapIntervalEXT");
        if (swapInterval)
            swapInterval(0);
        wglMakeCurrent(oldDC, oldContext);
    }
    return reinterpret_cast<GLContext>(context);
}

bool MakeCurrent(GLContext context)
{
    HGLRC rc = reinterpret_cast<HGLRC>(context);
    if (!rc)
        return wglMakeCurrent(nullptr, nullptr) != FALSE;
    if (rc == s_nullContext)
        return wglMakeCurrent(s_nullDC, rc) != FALSE;
    return s_window.dc && wglMakeCurrent(s_window.dc, rc) != FALSE;
}

void DeleteContext(GLContext context)
{
    HGLRC rc = reinterpret_cast<HGLRC>(context);
    if (!rc)
        return;
    if (wglGetCurrentContext() == rc)
        wglMakeCurrent(nullptr, nullptr);
    s_window.contexts.erase(rc);
    wglDeleteContext(rc);
}

GLContext CurrentContext()
{
    return reinterpret_cast<GLContext>(wglGetCurrentContext());
}

GLFormat GrantedFormat()
{
    GLFormat format = {0, 0, 0, 0, false};
    if (!s_window.dc)
        return format;
    int index = GetPixelFormat(s_window.dc);
    PIXELFORMATDESCRIPTOR pfd = {};
    if (index <= 0 || !DescribePixelFormat(s_window.dc, index, sizeof(pfd), &pfd))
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
    if (!s_nullContext && RegisterHostClass()) {
        s_nullWindow = CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        if (s_nullWindow) {
            s_nullDC = GetDC(s_nullWindow);
            if (SetGameFormat(s_nullDC))
                s_nullContext = wglCreateContext(s_nullDC);
        }
    }
    if (s_nullContext)
        wglMakeCurrent(s_nullDC, s_nullContext);
}

void Present()
{
    if (s_window.dc)
        SwapBuffers(s_window.dc);
}

// ---- native events ------------------------------------------------------------------

void PumpEvents(EventSink& sink)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::vector<Event> events;
    events.swap(s_window.pending);
    for (const Event& e : events) {
        switch (e.kind) {
        case Event::KEY: sink.Key(e.down, e.vk, e.alt, e.repeat); break;
        case Event::TEXT: sink.Text(e.text.c_str()); break;
        case Event::CLOSE: sink.CloseRequest(); break;
        case Event::RESIZED: sink.Resized(e.width, e.height); break;
        case Event::MINIMIZED: sink.Minimized(); break;
        case Event::RESTORED: sink.Restored(); break;
        case Event::EXPOSED: sink.Exposed(); break;
        }
    }
}

// ---- desktop, cursor, message boxes -------------------------------------------------

bool DesktopRect(int* x, int* y, int* width, int* height)
{
    *x = 0;
    *y = 0;
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
    return *width > 0 && *height > 0;
}

void SetCursorVisible(bool visible)
{
    s_window.cursorVisible = visible;
    POINT p;
    if (s_window.hwnd && GetCursorPos(&p) && WindowFromPoint(p) == s_window.hwnd)
        SetCursor(visible ? LoadCursor(nullptr, IDC_ARROW) : nullptr);
}

bool AnswersMessageBoxesAtOnce()
{
    return false;
}

void NativeMessageBox(const char* caption, const char* text)
{
    MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), MB_OK | MB_TASKMODAL);
}

// ---- fonts ----------------------------------------------------------------------------

namespace {

int CALLBACK FamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FamilyInstalled(HDC dc, const std::wstring& family)
{
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &lf, FamilyFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

bool RenderGlyphs(const FontRequest& request, const uint32_t* codes, int count, FontMetrics* metrics,
                  GlyphCallback glyph, void* user)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    std::wstring family = Widen(request.family);
    // Where Arial is missing (Wine without it), its metric-compatible twin.
    if (!FamilyInstalled(dc, family) && family == L"Arial" && FamilyInstalled(dc, L"Liberation Sans"))
        family = L"Liberation Sans";
    if (!FamilyInstalled(dc, family)) {
        DeleteDC(dc);
        return false;
    }
    int height = request.sizeKind == FontRequest::CELL_HEIGHT ? request.pixels : -request.pixels;
    HFONT font = CreateFontW(height, 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             request.monochrome ? NONANTIALIASED_QUALITY : ANTIALIASED_QUALITY,
                             DEFAULT_PITCH, family.c_str());
    if (!font) {
        DeleteDC(dc);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, font);
    if (metrics) {
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        metrics->ascent = tm.tmAscent;
        metrics->lineHeight = tm.tmAscent + tm.tmDescent;
    }
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const UINT format = request.monochrome ? GGO_BITMAP : GGO_GRAY8_BITMAP;
    std::vector<unsigned char> bits;
    for (int i = 0; i < count; ++i) {
        if (codes[i] > 0xFFFF)
            continue;
        wchar_t ch = (wchar_t)codes[i];
        WORD index = 0;
        if (GetGlyphIndicesW(dc, &ch, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR || index == 0xFFFF)
            continue;
        GLYPHMETRICS gm = {};
        DWORD size = GetGlyphOutlineW(dc, ch, format, &gm, 0, nullptr, &identity);
        if (size == GDI_ERROR)
            continue;
        GlyphImage image = {};
        image.oneBit = request.monochrome;
        image.advance = gm.gmCellIncX;
        image.left = gm.gmptGlyphOrigin.x;
        image.top = gm.gmptGlyphOrigin.y;
        if (size > 0) {
            bits.assign(size, 0);
            GetGlyphOutlineW(dc, ch, format, &gm, size, bits.data(), &identity);
            image.width = (int)gm.gmBlackBoxX;
            image.height = (int)gm.gmBlackBoxY;
            // Rows are DWORD-aligned; gray levels run 0..64.
            image.pitch = request.monochrome ? ((image.width + 31) / 32) * 4 : ((image.width + 3) / 4) * 4;
            if (!request.monochrome)
                for (unsigned char& b : bits)
                    b = (unsigned char)std::min(255, b * 255 / 64);
            image.bits = bits.data();
        }
        glyph(user, i, image);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return true;
}

// ---- files the platform decodes ----------------------------------------------------------

bool LoadBmpRgb(const char* file, int* width, int* height, std::vector<unsigned char>* rgb)
{
    if (!file)
        return false;
    HBITMAP bitmap = (HBITMAP)LoadImageA(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!bitmap)
        return false;
    BITMAP info = {};
    bool ok = GetObjectW(bitmap, sizeof(info), &info) && info.bmWidth > 0 && info.bmHeight > 0;
    if (ok) {
        BITMAPINFO request = {};
        request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        request.bmiHeader.biWidth = info.bmWidth;
        request.bmiHeader.biHeight = -info.bmHeight;  // top row first
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 24;
        request.bmiHeader.biCompression = BI_RGB;
        const size_t pitch = (((size_t)info.bmWidth * 3) + 3) & ~(size_t)3;
        std::vector<unsigned char> bgr(pitch * (size_t)info.bmHeight);
        HDC screen = GetDC(nullptr);
        ok = GetDIBits(screen, bitmap, 0, (UINT)info.bmHeight, bgr.data(), &request, DIB_RGB_COLORS) ==
             info.bmHeight;
        ReleaseDC(nullptr, screen);
        if (ok) {
            *width = info.bmWidth;
            *height = info.bmHeight;
            rgb->resize((size_t)info.bmWidth * info.bmHeight * 3);
            for (int y = 0; y < info.bmHeight; ++y) {
                const unsigned char* in = bgr.data() + pitch * y;
                unsigned char* out = rgb->data() + (size_t)info.bmWidth * 3 * y;
                for (int x = 0; x < info.bmWidth; ++x) {
                    out[x * 3 + 0] = in[x * 3 + 2];
                    out[x * 3 + 1] = in[x * 3 + 1];
                    out[x * 3 + 2] = in[x * 3 + 0];
                }
            }
        }
    }
    DeleteObject(bitmap);
    return ok;
}

// ---- shell -----------------------------------------------------------------------------------

bool OpenUrl(const char* url)
{
    return url && (INT_PTR)ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL) > 32;
}

// ---- the win32 back end's own ---------------------------------------------------------------

namespace win32 {

HWND Window()
{
    return s_window.hwnd;
}

HDC WindowDC()
{
    return s_window.dc;
}

BOOL UseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    BOOL ok = wglUseFontBitmapsA(dc, first, count, listBase);
    if (!ok)
        return ok;
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // A 1x1 bitmap with its one bit clear: draws nothing, moves the raster
    // position. (A null or 0x0 bitmap is what Mesa fails to compile.)
    static const GLubyte blank[4] = {0, 0, 0, 0};
    bool repaired = false;
    for (DWORD i = 0; i < count; ++i) {
        GLYPHMETRICS gm = {};
        DWORD size = GetGlyphOutlineA(dc, first + i, GGO_BITMAP, &gm, 0, nullptr, &identity);
        if (size != 0)  // a bitmap (or GDI_ERROR: left as the call made it)
            continue;
        glNewList(listBase + i, GL_COMPILE);
        glBitmap(1, 1, 0, 0, (GLfloat)gm.gmCellIncX, (GLfloat)gm.gmCellIncY, blank);
        glEndList();
        repaired = true;
    }
    if (repaired)  // the error Wine's empty glyphs raised
        while (glGetError() == GL_OUT_OF_MEMORY) {
        }
    return ok;
}

}  // namespace win32

}  // namespace host
