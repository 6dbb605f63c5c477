// Pause and sound switch: the P and M keys.
#include <GL/gl.h>

#include <algorithm>

#include "glimmaze/app/game_options.h"
#include "glimmaze/game/game.h"
#include "platform/midi/mmsystem.h"

static const char PAUSED_TEXT[] = "Paused";
static const int PAUSED_HALF_CAP_HEIGHT = 11;  // about half a capital of the 30-pixel font

// Pausing is for play: on the splash or the best-scores table P does nothing.
void CGame::TogglePause()
{
    if (m_showSplash && !m_paused)
        return;
    m_paused = !m_paused;
}

// Effects and music together; the tune plays on unheard, so it comes back
// where it would be. With --mute there is no sound to switch on.
void CGame::ToggleSound()
{
    if (g_options.mute)
        return;
    m_soundOn = !m_soundOn;
    waveOutSetVolume(nullptr, m_soundOn ? 0xFFFFFFFFu : 0u);
}

// "Paused" centred in the window, white over a black shadow. Its width is what the glyphs advance the
// raster position by, measured with colour writes off.
void CGame::DrawPaused() const
{
    Vec3 p;
    ScreenToWorld(m_width / 2, m_height / 2, p);
    glRasterPos3f(p.x, p.y, p.z);
    GLfloat before[4], after[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glCallLists((GLsizei)(sizeof(PAUSED_TEXT) - 1), GL_UNSIGNED_BYTE, PAUSED_TEXT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    const int x = m_width / 2 - std::max(0, (int)(after[0] - before[0])) / 2;
    const int y = m_height / 2 + PAUSED_HALF_CAP_HEIGHT;
    DrawText(x + 2, y + 2, 0, 0, 0, PAUSED_TEXT);  // a shadow keeps it readable on the gold hero
    DrawText(x, y, 1, 1, 1, PAUSED_TEXT);
}
