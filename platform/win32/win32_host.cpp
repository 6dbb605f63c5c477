// The win32 back end's own parts: real time, the window's events, waiting
// for them, the real desktop, the cursor and the system's message box.
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <vector>

#include "platform/host/host.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_xinput.h"

namespace {

// The timer period of the process: waits end within a millisecond of their
// time instead of on the default 15.6 ms steps, so the framework's 25 ms
// frame timer ticks every 25 ms, as it does on other systems.
struct TimerPeriod {
    TimerPeriod() { timeBeginPeriod(1); }
    ~TimerPeriod() { timeEndPeriod(1); }
};
TimerPeriod s_timerPeriod;

}  // namespace

namespace win32 {

DisplayConfig TheDisplayConfig()
{
    DisplayConfig config = {};
    config.allowFullscreen = true;
    return config;
}

}  // namespace win32

namespace host {

uint64_t NowMs()
{
    static LARGE_INTEGER frequency, start;
    if (!frequency.QuadPart) {
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return uint64_t((now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart);
}

void Sleep(uint32_t ms) { ::Sleep(ms); }

bool DisplayOpened() { return true; }

// A Windows desktop always has a display to open a window on.
bool RequireDisplay() { return true; }

namespace {

volatile LONG s_quitRequested = 0;

// Ctrl+C, Ctrl+Break and the console's close: end as Esc does; a second
// request ends the process at once.
BOOL WINAPI OnConsoleControl(DWORD)
{
    if (InterlockedExchange(&s_quitRequested, 1))
        ExitProcess(0);
    return TRUE;
}

struct Monitors {
    std::vector<RECT> rects;  // the primary first
    std::vector<RECT> work;   // their work areas, in the same order
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    auto& rects = reinterpret_cast<Monitors*>(data)->rects;
    auto& work = reinterpret_cast<Monitors*>(data)->work;
    if (info.dwFlags & MONITORINFOF_PRIMARY) {
        rects.insert(rects.begin(), info.rcMonitor);
        work.insert(work.begin(), info.rcWork);
    } else {
        rects.push_back(info.rcMonitor);
        work.push_back(info.rcWork);
    }
    return TRUE;
}

Monitors AllMonitors()
{
    Monitors monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

}  // namespace

void WatchQuitRequests() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool QuitRequested() { return s_quitRequested != 0; }

int DisplayCount() { return int(AllMonitors().rects.size()); }

namespace {

bool MonitorArea(bool usable, int index, int* x, int* y, int* width, int* height)
{
    const Monitors monitors = AllMonitors();
    if (index < 0 || index >= int(monitors.rects.size()))
        return false;
    const RECT& r = (usable ? monitors.work : monitors.rects)[size_t(index)];
    *x = r.left;
    *y = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return true;
}

}  // namespace

bool DisplayRect(int index, int* x, int* y, int* width, int* height)
{
    return MonitorArea(false, index, x, y, width, height);
}

bool DisplayUsableRect(int index, int* x, int* y, int* width, int* height)
{
    return MonitorArea(true, index, x, y, width, height);
}

void PumpEvents(EventSink& sink)
{
    std::vector<win32::Event> events;
    win32::TakeEvents(&events);
    for (const win32::Event& e : events) {
        switch (e.kind) {
        case win32::Event::KEY: sink.Key(e.down, e.vk, e.alt, e.repeat); break;
        case win32::Event::TEXT: sink.Text(e.text.c_str()); break;
        case win32::Event::CLOSE: sink.CloseRequest(); break;
        case win32::Event::RESIZED: sink.Resized(e.width, e.height); break;
        case win32::Event::MINIMIZED: sink.Minimized(); break;
        case win32::Event::RESTORED: sink.Restored(); break;
        case win32::Event::EXPOSED: sink.Exposed(); break;
        case win32::Event::FOCUS_LOST: sink.FocusLost(); break;
        }
    }
    win32::PollXInput(sink);
}

bool WaitForEvents(uint64_t ms)
{
    const DWORD wait = DWORD(std::min<uint64_t>(ms, 60000));
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_OBJECT_0;
}

void Present() { win32::SwapHostWindow(); }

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
    // The system keeps a display counter of its own: move it by one only
    // when the wish changes.
    static bool shown = true;
    if (visible != shown) {
        ShowCursor(visible ? TRUE : FALSE);
        shown = visible;
    }
}

bool ScriptedAnswers() { return false; }

void NativeMessageBox(const char* caption, const char* text)
{
    MessageBoxW(win32::HostWindow(), win32::Widen(text).c_str(), win32::Widen(caption).c_str(),
                MB_OK | MB_TASKMODAL);
}

}  // namespace host

// ---- audio -----------------------------------------------------------------------

namespace host {

// The mixer's device. On Windows the game's sounds go to the system's
// PlaySoundA and its music to the system's MIDI mapper; nothing is mixed in
// this process, so the back end offers no device of its own.
bool OpenAudio(AudioCallback) { return false; }

void PauseAudio(bool) {}

}  // namespace host
