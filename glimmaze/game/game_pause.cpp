// Pause and sound switch: the P and M keys.
#include <GL/gl.h>

#include <algorithm>

#include "glimmaze/app/game_options.h"
#include "glimmaze/game/game.h"
#include "platform/gl/wgl.h"
#include "platform/midi/mmsystem.h"

static const char PAUSED_TEXT[] = "Paused";
static const char RESUME_TEXT[] = "Press P to resume";
static const char SOUND_OFF_TEXT[] = "Sound off";
static const char SOUND_ON_TEXT[] = "Sound on";
static const int NOTICE_FRAMES = 80;         // two seconds of 25 ms frames
static const int NOTICE_FONT_HEIGHT = 64;    // the notices' bold Arial, cell height in pixels
static const int NOTICE_HALF_CAP_HEIGHT = 22;  // about half a capital of that font
static const int HINT_GAP = 50;              // from the notice's baseline to the hint's

// Pausing is for play: on the splash or the best-scores table P does nothing.
void CGame::TogglePause()
{
    if (m_showSplash && !m_paused)
        return;
    m_paused = !m_paused;
    if (m_paused)
        BuildNoticeFont();
}

// Effects and music together; the tune plays on unheard, so it comes back
// where it would be. With --mute there is no sound to switch on, and nothing
// is shown.
void CGame::ToggleSound()
{
    if (g_options.mute)
        return;
    m_soundOn = !m_soundOn;
    waveOutSetVolume(nullptr, m_soundOn ? 0xFFFFFFFFu : 0u);
    BuildNoticeFont();
    m_soundNoticeFrames = NOTICE_FRAMES;
}

// The large font of the notices, made the first time one is needed (a game
// whose P and M are never pressed never makes it). Needs the game's context
// current, as the key handlers have it.
void CGame::BuildNoticeFont()
{
    if (m_noticeFontBase)
        return;
    m_noticeFontBase = glGenLists(256);
    if (!m_noticeFontBase)
        return;
    HFONT font = CreateFontA(NOTICE_FONT_HEIGHT, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
    HDC dc = wglGetCurrentDC();
    HGDIOBJ old = SelectObject(dc, font);
    wglUseFontBitmapsA(dc, 0, 255, m_noticeFontBase);
    SelectObject(dc, old);
    DeleteObject(font);
}

// Darkens whatever the frame holds so far to 45 % of its brightness.
static void DimTheFrame()
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.55f);
    DrawViewportQuad(0, 0);
    glPopAttrib();
}

// text centred across the window on the baseline y, white over a black
// shadow offset by shadow pixels, in the font of the lists at base.
void CGame::DrawCentred(GLuint base, int y, int shadow, const char* text) const
{
    glListBase(base);
    const int x = m_width / 2 - TextAdvance(base, text) / 2;
    DrawText(x + shadow, y + shadow, 0, 0, 0, text);
    DrawText(x, y, 1, 1, 1, text);
    glListBase(FONT_LIST_BASE);
}

// The notice over a dimmed frame: "Sound off" / "Sound on" for two seconds
// after M (sound: the frame shows it), otherwise "Paused" with the key that
// resumes under it while the game is paused; nothing at all when neither
// holds. Needs the text state on.
void CGame::DrawNotice(bool sound) const
{
    if (!sound && !m_paused)
        return;
    if (!m_noticeFontBase)
        return;
    DimTheFrame();
    const int y = m_height / 2 + NOTICE_HALF_CAP_HEIGHT;
    if (sound) {
        DrawCentred(m_noticeFontBase, y, 3, m_soundOn ? SOUND_ON_TEXT : SOUND_OFF_TEXT);
    } else {
        DrawCentred(m_noticeFontBase, y, 3, PAUSED_TEXT);
        DrawCentred(FONT_LIST_BASE, y + HINT_GAP, 2, RESUME_TEXT);
    }
}
