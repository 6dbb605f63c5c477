// The main window's options beyond the original game: full screen on another
// monitor, a centred window, and the keys P, M and F11.
#include "glimmaze/app/game_options.h"
#include "glimmaze/app/glimmaze_dlg.h"
#include "platform/app/monitors.h"
#include "platform/app/system.h"

#include <vector>

namespace {

// Letter keys' virtual-key codes are their capital letters.
enum : UINT { KEY_P = 'P', KEY_M = 'M' };
const DWORD WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

// Adds a monitor to the list: the primary at the front, wherever the system
// lists it (Windows does not list it first), the others in the system's order.
BOOL AddMonitor(HMONITOR monitor, HDC, RECT* rect, LPARAM data)
{
    std::vector<RECT>& monitors = *(std::vector<RECT>*)data;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY))
        monitors.insert(monitors.begin(), *rect);
    else
        monitors.push_back(*rect);
    return TRUE;
}

// The monitors, numbered as --display numbers them: 0 is the primary.
std::vector<RECT> Monitors()
{
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, (LPARAM)&monitors);
    return monitors;
}

}  // namespace

int CountMonitors()
{
    return (int)Monitors().size();
}

bool GetMonitorRect(int index, RECT* rect)
{
    const std::vector<RECT> monitors = Monitors();
    if (index < 0 || index >= (int)monitors.size())
        return false;
    *rect = monitors[index];
    return true;
}

// Full screen: caption-less over the whole monitor, as the game was designed.
// Windowed: the chosen client size, centred on the monitor, with a title bar.
// Either way the size handler sets the projection for the new size.
void CGlimmazeDlg::PlaceMainWindow(bool windowed)
{
    RECT monitor;
    if (!GetMonitorRect(g_options.display, &monitor))
        GetDesktopWindow()->GetWindowRect(&monitor);
    const int monitorWidth = monitor.right - monitor.left, monitorHeight = monitor.bottom - monitor.top;
    if (windowed) {
        const int w = g_options.windowWidth, h = g_options.windowHeight;
        ModifyStyle(0, WINDOW_STYLE);
        MoveWindow(monitor.left + (monitorWidth - w) / 2, monitor.top + (monitorHeight - h) / 2, w, h, TRUE);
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
    case KEY_M: m_game.ToggleSound(); break;
    case VK_F11: ToggleFullScreen(); break;
    default: break;
    }
}
