// The message queue, window bookkeeping, timers, native events and modal loops.
// Back-end neutral: what is native goes through the host interface.
#include <algorithm>
#include <cstdio>

#include "platform/app/input_observer.h"
#include "platform/app/internal.h"
#include "platform/app/key_message.h"
#include "platform/app/process_usage.h"

namespace afx {
namespace {

struct Timer {
    CWnd* wnd;
    UINT_PTR id;
    UINT period;
    uint64_t due;
    uint64_t order;
};

// How often the freed memory goes back to the system, and how often the
// usage is sampled just after, in the clock's ms. Within a second: drawing
// leaves megabytes freed in the heap now and then (the driver's shader
// builds among them), which would otherwise stand under whatever is
// allocated before the next return (at 1920 x 1080, 12 MiB under the 8 MiB
// of the splash's picture kept at rest: the run's peak).
const uint64_t RETURN_FREED_MEMORY_MS = 1000;
const uint64_t USAGE_SAMPLE_MS = 5000;
// And at once after a timer's message that brought this many pages (8 MiB)
// of new memory in: a frame whose shaders the driver built then, and whose
// builds' scratch the next frames' small allocations would pin within a
// second (at a render scale of 0.5, 18 MiB of it stood through play). A
// frame that draws what was drawn before brings in next to nothing.
const uint64_t RETURN_AFTER_PAGES = 2048;

struct State {
    std::vector<CWnd*> topLevels;
    std::vector<CDialog*> modalStack;
    std::deque<MSG> queue;
    std::vector<Timer> timers;
    uint64_t timerOrder = 0;
    uint64_t freedMemoryReturnedMs = 0;
    uint64_t pagesBroughtIn = 0;  // as counted when the last message was delivered
    uint64_t usageSampledMs = 0;
    DispatchObserver* observer = nullptr;
};

State& S()
{
    static State state;
    return state;
}

}  // namespace

uint64_t NowMs() { return host::NowMs(); }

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
    return TheHost().wnd;
}

// ---- messages ------------------------------------------------------------

void PostMessage(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wnd)
        S().queue.push_back(MakeMsg(wnd, message, wParam, lParam));
}

void RemoveMessagesFor(CWnd* wnd)
{
    auto& q = S().queue;
    q.erase(std::remove_if(q.begin(), q.end(), [wnd](const MSG& m) { return m.hwnd == HandleOf(wnd); }), q.end());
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

// The message, through the filters (PreTranslateMessage) of its window and
// the windows around it, to its window.
static void DispatchToWindow(CWnd* target, MSG& msg)
{
    for (CWnd* w = target; w; w = w->m_parent) {
        if (w->PreTranslateMessage(&msg))
            return;
        if (!target->m_hWnd)
            return;
    }
    target->WindowProc(msg.message, msg.wParam, msg.lParam);
}

void DispatchMsg(MSG& msg)
{
    CWnd* target = CWnd::FromHandle(msg.hwnd);
    if (!target || !target->m_hWnd)
        return;
    DispatchObserver* observer = S().observer;
    if (!observer) {
        DispatchToWindow(target, msg);
        return;
    }
    const MSG seen = msg;
    const bool inDialog = InModalDialog();
    if (!observer->Dispatching(seen, inDialog))
        return;
    DispatchToWindow(target, msg);
    if (S().observer == observer)
        observer->Dispatched(seen, inDialog);
}

void SetDispatchObserver(DispatchObserver* observer) { S().observer = observer; }

bool InModalDialog()
{
    const auto& m = S().modalStack;
    for (size_t i = 1; i < m.size(); i++)
        if (m[i]->m_hWnd && !m[i]->m_ended)
            return true;
    return false;
}

void DeliverNow(const MSG& first)
{
    MSG msg = first;
    DispatchMsg(msg);
    MSG queued;
    while (PopMessage(&queued))
        DispatchMsg(queued);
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
    MSG msg = MakeMsg(best->wnd, WM_TIMER, best->id, 0);
    if (fired)
        fired->push_back(TimerId{best->wnd, best->id});
    DispatchMsg(msg);
    const uint64_t pages = host::PagesBroughtIn();
    const bool broughtMuchIn = pages - S().pagesBroughtIn >= RETURN_AFTER_PAGES;
    S().pagesBroughtIn = pages;
    if (broughtMuchIn || now - S().freedMemoryReturnedMs >= RETURN_FREED_MEMORY_MS) {
        S().freedMemoryReturnedMs = now;
        host::ReturnFreedMemory();
        if (now - S().usageSampledMs >= USAGE_SAMPLE_MS) {
            S().usageSampledMs = now;
            WriteUsageSample(now);  // between frames, just given back: what the run keeps
        }
    }
    return true;
}

uint64_t MsUntilNextTimer()
{
    uint64_t now = NowMs(), wait = 100;
    for (const Timer& t : S().timers)
        wait = std::min<uint64_t>(wait, t.due > now ? t.due - now : 0);
    return wait;
}

// ---- native events ----------------------------------------------------------

namespace {

// A key as a message for the window that has the keyboard: with Alt, F10
// and Alt itself, a system key message.
MSG KeyMsg(bool down, unsigned vk, bool alt, bool repeat)
{
    const bool sys = alt || vk == VK_F10 || vk == VK_MENU;
    const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    return MakeMsg(KeyboardTarget(), message, vk, keymsg::Param(down, alt, repeat));
}

// Native events become messages for the window that has the keyboard.
class MessageSink : public host::EventSink {
public:
    void Key(bool down, unsigned vk, bool alt, bool repeat) override
    {
        const MSG msg = KeyMsg(down, vk, alt, repeat);
        PostMessage(KeyboardTarget(), msg.message, msg.wParam, msg.lParam);
    }
    void Text(const char* utf8) override { PostText(KeyboardTarget(), utf8); }
    void CloseRequest() override { PostMessage(KeyboardTarget(), WM_SYSCOMMAND, SC_CLOSE, 0); }
    void Resized(int width, int height) override
    {
        CWnd* wnd = TheHost().wnd;
        if (!wnd)
            return;
        RECT& r = wnd->m_rect;
        if (r.right - r.left != width || r.bottom - r.top != height) {
            r.right = r.left + width;
            r.bottom = r.top + height;
            PostMessage(wnd, WM_SIZE, SIZE_RESTORED, (LPARAM)((height << 16) | width));
        }
    }
    void Minimized() override
    {
        CWnd* wnd = TheHost().wnd;
        if (!wnd)
            return;
        wnd->m_iconic = true;
        PostMessage(wnd, WM_SIZE, SIZE_MINIMIZED, 0);
    }
    void Restored() override
    {
        CWnd* wnd = TheHost().wnd;
        if (!wnd || !wnd->m_iconic)
            return;
        wnd->m_iconic = false;
        RECT& r = wnd->m_rect;
        PostMessage(wnd, WM_SIZE, SIZE_RESTORED, (LPARAM)(((r.bottom - r.top) << 16) | (r.right - r.left)));
    }
    void Exposed() override
    {
        if (CWnd* wnd = TheHost().wnd)
            PostMessage(wnd, WM_PAINT, 0, 0);
    }
    void FocusLost() override
    {
        if (CWnd* wnd = TheHost().wnd)
            PostMessage(wnd, WM_ACTIVATEAPP, FALSE, 0);
    }
    void PadAdded(int pad) override { afx::PadAdded(pad); }
    void PadRemoved(int pad) override { afx::PadRemoved(pad); }
    void PadButton(int pad, int button, bool down) override { afx::PadButton(pad, button, down); }
    void PadAxis(int pad, int axis, int value) override { afx::PadAxis(pad, axis, value); }
};

// A scripted run whose script has no answer for the waiting dialog presses
// Escape, then Enter for a dialog that ignores Escape, then gives up on it.
// unanswered: how often this dialog went without an answer before.
void AnswerUnscripted(CDialog* dlg, int unanswered)
{
    MessageSink keyboard;
    if (unanswered == 0) {
        keyboard.Key(true, VK_ESCAPE, false, false);
    } else if (unanswered == 1) {
        keyboard.Key(true, VK_RETURN, false, false);
    } else {
        std::fprintf(stderr, "dialog \"%s\" did not close; ended\n", dlg->m_text.c_str());
        dlg->EndDialog(IDCANCEL);
    }
}

}  // namespace

// ---- loops ----------------------------------------------------------------

// The loop's policy: a message, else a due timer, else a stale picture
// repainted, else wait for the next native event or timer. With scripted
// answers the script is the only clock: no timer fires and nothing is
// repainted while the dialog waits for its answer.
void RunModalLoop(CDialog* dlg)
{
    int unanswered = 0;
    while (dlg->m_hWnd && !dlg->m_ended) {
        if (host::QuitRequested()) {
            dlg->EndDialog(IDCANCEL);  // as Esc; the loops around this one end next
            break;
        }
        PumpNativeEvents();
        MSG msg;
        if (PopMessage(&msg)) {
            DispatchMsg(msg);
            continue;
        }
        if (host::ScriptedAnswers()) {
            if (!host::WaitForEvents(0))
                AnswerUnscripted(dlg, unanswered++);
            continue;
        }
        if (FireOneDueTimer())
            continue;
        RepaintIfStale();
        host::WaitForEvents(std::max<uint64_t>(1, MsUntilNextTimer()));
    }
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

void DeliverKey(bool down, unsigned vk, bool alt, bool repeat)
{
    DeliverNow(KeyMsg(down, vk, alt, repeat));
}

void DeliverText(const std::string& utf8)
{
    PostText(KeyboardTarget(), utf8);
    MSG queued;
    while (PopMessage(&queued))
        DispatchMsg(queued);
}

void DeliverCloseRequest()
{
    DeliverNow(MakeMsg(KeyboardTarget(), WM_SYSCOMMAND, SC_CLOSE, 0));
}

void DeliverFocusLost()
{
    if (CWnd* wnd = TheHost().wnd)
        DeliverNow(MakeMsg(wnd, WM_ACTIVATEAPP, FALSE, 0));
}

void PumpNativeEvents()
{
    MessageSink sink;
    host::PumpEvents(sink);
}

}  // namespace afx

