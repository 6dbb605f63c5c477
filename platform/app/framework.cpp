// The message loop, timers, the native window and the headless mode.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/app/headless.h"
#include "platform/app/internal.h"
#include "platform/app/system.h"

namespace afx {
namespace {

struct Timer {
    CWnd* wnd;
    UINT_PTR id;
    UINT period;
    uint64_t due;
    uint64_t order;
};

struct Answer {
    std::string text;
    bool cancel;
};

struct State {
    bool headless = false;
    int headlessWidth = 1024;
    int headlessHeight = 768;
    uint64_t virtualMs = 0;
    bool videoTried = false;
    bool videoOk = false;
    Host host;
    std::vector<CWnd*> topLevels;
    std::vector<CDialog*> modalStack;
    std::deque<MSG> queue;
    std::vector<Timer> timers;
    uint64_t timerOrder = 0;
    std::deque<Answer> answers;
    bool capture = false;
    std::vector<unsigned char> frame;
    int frameWidth = 0, frameHeight = 0;
};

State& S()
{
    static State state;
    return state;
}

}  // namespace

bool Headless() { return S().headless; }

uint64_t NowMs()
{
    if (S().headless)
        return S().virtualMs;
    EnsureVideo();
    return SDL_GetTicks64();
}

bool EnsureVideo()
{
    State& s = S();
    if (!s.videoTried) {
        s.videoTried = true;
        if (s.headless)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        s.videoOk = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
        if (!s.videoOk) {
            const char* display = std::getenv("DISPLAY");
            std::fprintf(stderr, "%s: cannot open a window (display %s, no usable video driver: %s)\n",
                         AppName().c_str(), display && display[0] ? display : "none", SDL_GetError());
        }
    }
    return s.videoOk;
}

bool VideoStarted() { return S().videoTried || S().headless; }

Host& TheHost() { return S().host; }

bool CreateHostWindow(CWnd* wnd)
{
    Host& host = S().host;
    if (host.window || !EnsureVideo())
        return false;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);

    const RECT& r = wnd->m_rect;
    int w = std::max(1, r.right - r.left), h = std::max(1, r.bottom - r.top);
    // The offscreen driver's surface keeps the size it was made with: make it
    // as large as the (virtual) desktop; the views use their own viewports.
    if (S().headless)
        w = S().headlessWidth, h = S().headlessHeight;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!(wnd->m_style & WS_CAPTION))
        flags |= SDL_WINDOW_BORDERLESS;
    std::string title = wnd->m_text.empty() ? AppName() : wnd->m_text;
    host.window = SDL_CreateWindow(title.c_str(), r.left, r.top, w, h, flags | SDL_WINDOW_OPENGL);
    host.hasGL = host.window != nullptr;
    if (!host.window)
        host.window = SDL_CreateWindow(title.c_str(), r.left, r.top, w, h, flags);
    if (!host.window)
        return false;
    host.wnd = wnd;
    host.lastSwapMs = NowMs();
    return true;
}

void DestroyHostWindow()
{
    Host& host = S().host;
    if (host.ownsContext && host.context)
        SDL_GL_DeleteContext(host.context);
    if (host.window)
        SDL_DestroyWindow(host.window);
    host = Host();
}

// ---- windows -------------------------------------------------------------

void RegisterWindow(CWnd* wnd)
{
    S().topLevels.push_back(wnd);
}

void UnregisterWindow(CWnd* wnd)
{
    auto& v = S().topLevels;
    v.erase(std::remove(v.begin(), v.end(), wnd), v.end());
    auto& m = S().modalStack;
    m.erase(std::remove(m.begin(), m.end(), wnd), m.end());
    RemoveMessagesFor(wnd);
    KillAllTimers(wnd);
}

const std::vector<CWnd*>& TopLevelWindows() { return S().topLevels; }

bool IsTopLevel(const CWnd* wnd)
{
    const auto& v = S().topLevels;
    return std::find(v.begin(), v.end(), wnd) != v.end();
}

std::vector<CDialog*>& ModalStack() { return S().modalStack; }

CWnd* KeyboardTarget()
{
    auto& m = S().modalStack;
    for (auto it = m.rbegin(); it != m.rend(); ++it) {
        CDialog* dlg = *it;
        if (dlg->m_hWnd && !dlg->m_ended)
            return dlg->m_focus && dlg->m_focus->m_hWnd ? dlg->m_focus : dlg;
    }
    // No modal loop: the host dialog (the main window) or nothing.
    return S().host.wnd;
}

// ---- messages ------------------------------------------------------------

void PostMessage(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wnd)
        S().queue.push_back(MSG{wnd, message, wParam, lParam});
}

void RemoveMessagesFor(CWnd* wnd)
{
    auto& q = S().queue;
    q.erase(std::remove_if(q.begin(), q.end(), [wnd](const MSG& m) { return m.hwnd == wnd; }), q.end());
}

bool PopMessage(MSG* msg)
{
    auto& q = S().queue;
    if (q.empty())
        return false;
    *msg = q.front();
    q.pop_front();
    return true;
}

void DispatchMsg(MSG& msg)
{
    if (!msg.hwnd || !msg.hwnd->m_hWnd)
        return;
    for (CWnd* w = msg.hwnd; w; w = w->m_parent) {
        if (w->PreTranslateMessage(&msg))
            return;
        if (!msg.hwnd->m_hWnd)
            return;
    }
    msg.hwnd->WindowProc(msg.message, msg.wParam, msg.lParam);
}

// ---- timers --------------------------------------------------------------

void SetWndTimer(CWnd* wnd, UINT_PTR id, UINT periodMs)
{
    auto& timers = S().timers;
    uint64_t due = NowMs() + std::max<UINT>(periodMs, 1);
    for (Timer& t : timers) {
        if (t.wnd == wnd && t.id == id) {
            t.period = std::max<UINT>(periodMs, 1);
            t.due = due;
            return;
        }
    }
    timers.push_back(Timer{wnd, id, std::max<UINT>(periodMs, 1), due, S().timerOrder++});
}

bool KillWndTimer(CWnd* wnd, UINT_PTR id)
{
    auto& timers = S().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.wnd == wnd && t.id == id; });
    if (it == timers.end())
        return false;
    timers.erase(it);
    return true;
}

void KillAllTimers(CWnd* wnd)
{
    auto& timers = S().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [wnd](const Timer& t) { return t.wnd == wnd; }),
                 timers.end());
}

// Delivers the most overdue timer, if any: at most one tick is pending per
// timer, and the next one falls due a full period after this delivery.
// With fired: timers already in it are passed over, and the one delivered is
// added to it.
bool FireOneDueTimer(std::vector<TimerId>* fired)
{
    auto& timers = S().timers;
    uint64_t now = NowMs();
    Timer* best = nullptr;
    for (Timer& t : timers) {
        if (fired && std::find(fired->begin(), fired->end(), TimerId{t.wnd, t.id}) != fired->end())
            continue;
        if (t.due <= now && (!best || t.due < best->due || (t.due == best->due && t.order < best->order)))
            best = &t;
    }
    if (!best)
        return false;
    best->due = now + best->period;
    MSG msg{best->wnd, WM_TIMER, best->id, 0};
    if (fired)
        fired->push_back(TimerId{best->wnd, best->id});
    DispatchMsg(msg);
    return true;
}

uint64_t MsUntilNextTimer()
{
    uint64_t now = NowMs(), wait = 100;
    for (const Timer& t : S().timers)
        wait = std::min<uint64_t>(wait, t.due > now ? t.due - now : 0);
    return wait;
}

// ---- loops ----------------------------------------------------------------

void FeedHeadlessAnswer(CDialog* dlg)
{
    State& s = S();
    CWnd* target = dlg->m_focus && dlg->m_focus->m_hWnd ? dlg->m_focus : dlg;
    if (!s.answers.empty()) {
        Answer answer = s.answers.front();
        s.answers.pop_front();
        PostText(target, answer.text);
        PostMessage(target, WM_KEYDOWN, answer.cancel ? VK_ESCAPE : VK_RETURN, 1);
        return;
    }
    // Nothing queued: Escape, then Enter for a dialog that ignores Escape,
    // then give up on it.
    int& tries = dlg->m_headlessTries;
    if (tries == 0)
        PostMessage(target, WM_KEYDOWN, VK_ESCAPE, 1);
    else if (tries == 1)
        PostMessage(target, WM_KEYDOWN, VK_RETURN, 1);
    else {
        std::fprintf(stderr, "dialog \"%s\" did not close; ended\n", dlg->m_text.c_str());
        dlg->EndDialog(IDCANCEL);
    }
    tries++;
}

void RunModalLoop(CDialog* dlg)
{
    while (dlg->m_hWnd && !dlg->m_ended) {
        MSG msg;
        if (Headless()) {
            if (!PopMessage(&msg)) {
                FeedHeadlessAnswer(dlg);
                continue;
            }
            DispatchMsg(msg);
            continue;
        }
        if (QuitRequested()) {
            dlg->EndDialog(IDCANCEL);  // as Esc; the loops around this one end next
            break;
        }
        PumpNativeEvents();
        if (PopMessage(&msg)) {
            DispatchMsg(msg);
            continue;
        }
        if (FireOneDueTimer())
            continue;
        RepaintIfStale();
        SDL_WaitEventTimeout(nullptr, (int)std::max<uint64_t>(1, MsUntilNextTimer()));
    }
}

// ---- native events ----------------------------------------------------------

static UINT TranslateKey(const SDL_Keysym& key)
{
    SDL_Keycode k = key.sym;
    switch (k) {
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    default: break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return 0x70 + (UINT)(k - SDLK_F1);
    if (k >= 'a' && k <= 'z')
        return (UINT)(k - 'a' + 'A');
    if (k >= '0' && k <= '9')
        return (UINT)k;
    return 0;
}

static void PostKey(bool down, const SDL_KeyboardEvent& e)
{
    UINT vk = TranslateKey(e.keysym);
    if (vk == 0)
        return;
    bool alt = (e.keysym.mod & KMOD_ALT) != 0;
    bool sys = alt || vk == VK_F10 || vk == VK_MENU;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lParam = 1 | (alt ? (1 << 29) : 0) | ((down && e.repeat) ? (1 << 30) : 0);
    if (!down)
        lParam |= (LPARAM)((1u << 30) | (1u << 31));
    PostMessage(KeyboardTarget(), message, vk, lParam);
}

// Typed text: each character becomes a WM_CHAR with its Windows-1252 code;
// control characters, characters the code page lacks and bytes that are not
// UTF-8 type nothing.
void PostText(CWnd* target, const std::string& utf8)
{
    const unsigned char* p = (const unsigned char*)utf8.data();
    size_t left = utf8.size();
    while (left > 0) {
        uint32_t cp = 0;
        size_t n = DecodeUtf8(p, left, &cp);
        p += n;
        left -= n;
        int c = UnicodeToCp1252(cp);
        if (c >= 0x20)
            PostMessage(target, WM_CHAR, (WPARAM)c, 1);
    }
}

void PumpNativeEvents()
{
    if (!EnsureVideo())
        return;
    Host& host = S().host;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN:
            PostKey(true, e.key);
            break;
        case SDL_KEYUP:
            // A key released while the window has no focus sends nothing.
            if (host.window && SDL_GetKeyboardFocus() == host.window)
                PostKey(false, e.key);
            break;
        case SDL_TEXTINPUT:
            PostText(KeyboardTarget(), e.text.text);
            break;
        case SDL_QUIT:
            PostMessage(KeyboardTarget(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case SDL_WINDOWEVENT:
            if (!host.wnd)
                break;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                PostMessage(KeyboardTarget(), WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                RECT& r = host.wnd->m_rect;
                if (r.right - r.left != e.window.data1 || r.bottom - r.top != e.window.data2) {
                    r.right = r.left + e.window.data1;
                    r.bottom = r.top + e.window.data2;
                    PostMessage(host.wnd, WM_SIZE, SIZE_RESTORED, (LPARAM)((e.window.data2 << 16) | e.window.data1));
                }
                break;
            }
            case SDL_WINDOWEVENT_MINIMIZED:
                host.wnd->m_iconic = true;
                PostMessage(host.wnd, WM_SIZE, SIZE_MINIMIZED, 0);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (host.wnd->m_iconic) {
                    host.wnd->m_iconic = false;
                    RECT& r = host.wnd->m_rect;
                    PostMessage(host.wnd, WM_SIZE, SIZE_RESTORED,
                                (LPARAM)(((r.bottom - r.top) << 16) | (r.right - r.left)));
                }
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                PostMessage(host.wnd, WM_PAINT, 0, 0);
                break;
            }
            break;
        default:
            break;
        }
    }
}

void PresentFrame()
{
    State& s = S();
    Host& host = s.host;
    if (!host.window)
        return;
    DrawOverlays();
    if (s.capture && host.context) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(host.window, &w, &h);
        s.frame.resize((size_t)w * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.frame.data());
        s.frameWidth = w;
        s.frameHeight = h;
    }
    SDL_GL_SwapWindow(host.window);
    host.lastSwapMs = NowMs();
}

std::string AppName()
{
    if (CWinApp* app = AfxGetApp())
        if (!app->m_appName.empty())
            return app->m_appName;
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n > 0) {
        path[n] = 0;
        const char* slash = std::strrchr(path, '/');
        return slash ? slash + 1 : path;
    }
    return "Glimmaze";
}

// One line whatever the text: its line breaks become spaces.
void LogMessageBox(const char* caption, const char* text)
{
    std::string line = text ? text : "";
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fprintf(stderr, "[message box] %s: %s\n", caption ? caption : AppName().c_str(), line.c_str());
}

}  // namespace afx

// ---- headless API --------------------------------------------------------------

namespace platform {

void EnableHeadless(int width, int height)
{
    afx::State& s = afx::S();
    s.headless = true;
    s.headlessWidth = width;
    s.headlessHeight = height;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool IsHeadless() { return afx::S().headless; }

void AdvanceVirtualClock(DWORD ms) { afx::S().virtualMs += ms; }

int RunDueTimers()
{
    // Each timer at most once: a handler that moves the virtual clock (Sleep)
    // can make its own timer due again, and that tick belongs to the next call.
    std::vector<afx::TimerId> fired;
    while (afx::FireOneDueTimer(&fired)) {
    }
    return (int)fired.size();
}

void SimulateKey(UINT message, UINT vk, bool repeat)
{
    LPARAM lParam = 1 | (repeat ? (1 << 30) : 0);
    bool sys = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
    if (sys && vk != VK_F10)
        lParam |= 1 << 29;  // pressed with Alt
    if (message == WM_KEYUP || message == WM_SYSKEYUP)
        lParam |= (LPARAM)((1u << 30) | (1u << 31));
    MSG msg{afx::KeyboardTarget(), message, vk, lParam};
    afx::DispatchMsg(msg);
    MSG queued;
    while (afx::PopMessage(&queued))
        afx::DispatchMsg(queued);
}

void SimulateClose()
{
    MSG msg{afx::KeyboardTarget(), WM_SYSCOMMAND, SC_CLOSE, 0};
    afx::DispatchMsg(msg);
    MSG queued;
    while (afx::PopMessage(&queued))
        afx::DispatchMsg(queued);
}

void QueueDialogAnswer(const std::string& text, bool cancel)
{
    afx::S().answers.push_back(afx::Answer{text, cancel});
}

void CaptureFrames(bool on) { afx::S().capture = on; }

bool LastFrame(int* width, int* height, const unsigned char** rgba)
{
    afx::State& s = afx::S();
    if (s.frame.empty())
        return false;
    *width = s.frameWidth;
    *height = s.frameHeight;
    *rgba = s.frame.data();
    return true;
}

int HeadlessWidth() { return afx::S().headlessWidth; }
int HeadlessHeight() { return afx::S().headlessHeight; }

}  // namespace platform

// ---- system services --------------------------------------------------------------

static int s_cursorCount = 0;

int ShowCursor(BOOL show)
{
    s_cursorCount += show ? 1 : -1;
    if (!afx::Headless() && afx::EnsureVideo())
        SDL_ShowCursor(s_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s_cursorCount;
}

void Sleep(DWORD ms)
{
    if (afx::Headless()) {
        afx::S().virtualMs += ms;
        return;
    }
    SDL_Delay(ms);
}

DWORD GetTickCount()
{
    return (DWORD)afx::NowMs();
}
