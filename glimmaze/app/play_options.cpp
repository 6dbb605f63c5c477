// The main window's options beyond the original game: full screen on another
// monitor, a centred window, and the keys P, M and F11.
#include "glimmaze/app/game_options.h"
#include "glimmaze/app/glimmaze_dlg.h"
#include "platform/app/monitors.h"
#include "platform/app/system.h"

#include <cstdio>
#include <vector>

namespace {

// Letter keys' virtual-key codes are their capital letters.
enum : UINT { KEY_P = 'P', KEY_M = 'M' };
const DWORD WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

struct Monitor {
    RECT rect;
    RECT work;  // the part the desktop's task bars leave free
};

// Adds a monitor to the list: the primary at the front, wherever the system
// lists it (Windows does not list it first), the others in the system's order.
BOOL AddMonitor(HMONITOR handle, HDC, RECT* rect, LPARAM data)
{
    std::vector<Monitor>& monitors = *(std::vector<Monitor>*)data;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    const bool known = GetMonitorInfoA(handle, &info) != 0;
    const Monitor monitor = {*rect, known ? info.rcWork : *rect};
    if (known && (info.dwFlags & MONITORINFOF_PRIMARY))
        monitors.insert(monitors.begin(), monitor);
    else
        monitors.push_back(monitor);
    return TRUE;
}

// The monitors, numbered as --display numbers them: 0 is the primary.
std::vector<Monitor> Monitors()
{
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, (LPARAM)&monitors);
    return monitors;
}

}  // namespace

int CountMonitors()
{
    return (int)Monitors().size();
}

bool GetMonitorRect(int index, RECT* rect, RECT* work)
{
    const std::vector<Monitor> monitors = Monitors();
    if (index < 0 || index >= (int)monitors.size())
        return false;
    *rect = monitors[index].rect;
    if (work)
        *work = monitors[index].work;
    return true;
}

// Full screen: caption-less over the whole monitor, as the game was designed.
// Windowed: the chosen client size, fitted to the monitor's work area
// (FitWindowSize; a given size that had to shrink is said once on standard
// error) and centred on it, with a title bar. Either way the size handler
// sets the projection for the new size.
void CGlimmazeDlg::PlaceMainWindow(bool windowed)
{
    RECT monitor, work;
    if (!GetMonitorRect(g_options.display, &monitor, &work)) {
        GetDesktopWindow()->GetWindowRect(&monitor);
        work = monitor;
    }
    const int monitorWidth = monitor.right - monitor.left, monitorHeight = monitor.bottom - monitor.top;
    if (windowed) {
        const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
        int w = g_options.windowWidth, h = g_options.windowHeight;
        if (FitWindowSize(workWidth, workHeight, g_options.windowSizeGiven, &w, &h))
            std::fprintf(stderr, "Glimmaze: a %dx%d window does not fit the screen's %dx%d; playing in %dx%d\n",
                         g_options.windowWidth, g_options.windowHeight, workWidth, workHeight, w, h);
        g_options.windowWidth = w;
        g_options.windowHeight = h;
        ModifyStyle(0, WINDOW_STYLE);
        MoveWindow(work.left + (workWidth - w) / 2, work.top + (workHeight - h) / 2, w, h, TRUE);
    } else {
        ModifyStyle(WINDOW_STYLE, 0);
        MoveWindow(monitor.left, monitor.top, monitorWidth, monitorHeight, TRUE);
    }
}

// The window keeps its last size for the next time; the cursor shows over a
// window and hides over the full screen.
void CGlimmazeDlg::ToggleFullScreen()
{
    if (m_windowed) {
        RECT client;
        GetClientRect(&client);
        if (client.right >= MIN_WINDOW_SIDE && client.bottom >= MIN_WINDOW_SIDE) {
            g_options.windowWidth = client.right;
            g_options.windowHeight = client.bottom;
        }
    }
    m_windowed = !m_windowed;
    PlaceMainWindow(m_windowed);
    ShowCursor(m_windowed ? TRUE : FALSE);
    KeepScreen();
}

// The keys held when another program took the keyboard are released over
// there, unseen here: they are let go, and play pauses (as P) so that the
// player comes back to the game as it was. Outside play nothing changes.
void CGlimmazeDlg::OnActivateApp(BOOL active, DWORD threadId)
{
    CDialog::OnActivateApp(active, threadId);
    if (active || m_game.m_showSplash || m_game.m_paused)
        return;
    g_keys = 0;
    m_game.TogglePause();
}

void CGlimmazeDlg::OnOptionKey(WPARAM vk)
{
    switch (vk) {
    case KEY_P: m_game.TogglePause(); break;
    case VK_SPACE:  // resumes a pause as P does
        if (m_game.m_paused)
            m_game.TogglePause();
        break;
    case KEY_M:
        m_game.ToggleSound();
        KeepSound();
        break;
    case VK_F11: ToggleFullScreen(); break;
    default: break;
    }
}
