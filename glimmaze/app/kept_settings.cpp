// The main window's part in keeping the player's settings (settings_file.h):
// it applies the saved sound switch at start, and hands the player's changes
// (F11, a resized window, M) to KeepSettings.
#include "glimmaze/app/game_options.h"
#include "glimmaze/app/glimmaze_dlg.h"
#include "glimmaze/app/settings_file.h"
#include "platform/midi/mmsystem.h"

// As M would, without the notice: the tune and the effects play on unheard.
// With --mute there is nothing to switch.
void CGlimmazeDlg::RestoreSound()
{
    if (g_settings.sound || g_options.mute)
        return;
    m_game.m_soundOn = 0;
    waveOutSetVolume(nullptr, 0u);
}

// F11: the screen the player chose, and the window's size (the one just
// placed, or the one just left).
void CGlimmazeDlg::KeepScreen()
{
    g_settings.fullScreen = !m_windowed;
    g_settings.windowWidth = g_options.windowWidth;
    g_settings.windowHeight = g_options.windowHeight;
    KeepSettings();
}

// A window size other than the one it was placed at is the player's (or the
// desktop's) doing: it is kept for the next window. A minimized window's
// size is none.
void CGlimmazeDlg::KeepWindowSize(int cx, int cy)
{
    if (!m_windowed || cx < MIN_WINDOW_SIDE || cy < MIN_WINDOW_SIDE || cx > MAX_WINDOW_SIDE ||
        cy > MAX_WINDOW_SIDE || (cx == g_options.windowWidth && cy == g_options.windowHeight))
        return;
    g_options.windowWidth = g_settings.windowWidth = cx;
    g_options.windowHeight = g_settings.windowHeight = cy;
    g_options.windowSizeGiven = true;
    KeepSettings();
}

void CGlimmazeDlg::KeepSound()
{
    if (g_options.mute)
        return;
    g_settings.sound = m_game.m_soundOn != 0;
    KeepSettings();
}
