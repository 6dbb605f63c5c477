// One picture per tick: the scene with its counters and level banner, or the
// splash picture with the best-scores table after a game over.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "glimmaze/game/game.h"
#include "glimmaze/game/still_frame.h"
#include "platform/gl/wgl.h"

static const int BANNER_FRAMES = 100;

// Texts are never hidden by the scene and keep their flat colours.
void CGame::TextStateOn() const
{
    glListBase(FONT_LIST_BASE);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

void CGame::TextStateOff() const
{
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
}

// The colour is set before the raster position, which latches it.
void CGame::DrawText(int x, int y, float r, float g, float b, const char* text) const
{
    Vec3 p;
    ScreenToWorld(x, y, p);
    glColor3f(r, g, b);
    glRasterPos3f(p.x, p.y, p.z);
    glCallLists((GLsizei)std::strlen(text), GL_UNSIGNED_BYTE, text);
}

// How far text moves the raster position right, in pixels, with the current
// list base: drawn from the window's centre with colour writes off.
int CGame::TextAdvance(const char* text) const
{
    Vec3 p;
    ScreenToWorld(m_width / 2, m_height / 2, p);
    glRasterPos3f(p.x, p.y, p.z);
    GLfloat before[4], after[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glCallLists((GLsizei)std::strlen(text), GL_UNSIGNED_BYTE, text);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    return std::max(0, (int)(after[0] - before[0]));
}

// A counter at its place in the right-hand column, (W - 150, y), unless that
// would cut it: a text running past the right edge moves left until it ends
// at the edge, and a baseline closer to the bottom edge than the font's
// descent moves up to that distance (never past the window's left or top).
void CGame::DrawCounter(int y, float r, float g, float b, const char* text) const
{
    const int x = std::max(0, std::min(m_width - 150, m_width - TextAdvance(text)));
    DrawText(x, std::max(0, std::min(y, m_height - FONT_DESCENT)), r, g, b, text);
}

void CGame::RenderFrame()
{
    char text[1100];
    CStillFrame still(*this);  // while paused: draws, but moves nothing
    UpdateCamera();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int W = m_width, H = m_height;

    if (!m_showSplash) {
        m_board.Draw();
        if (!m_gameOver) {
            if (m_paused)
                m_enemies.DrawAll();
            else
                m_enemies.Update();
            m_hero.Draw();
        }
        TextStateOn();
        std::snprintf(text, sizeof(text), "Apples: %d", m_board.m_applesLeft);
        DrawCounter(100, 0, 1, 0, text);
        std::snprintf(text, sizeof(text), "Level: %d", m_board.m_level + 1);
        DrawCounter(150, 0, 1, 1, text);
        std::snprintf(text, sizeof(text), "Lives: %d", m_lives);
        DrawCounter(200, 1, 0, 0, text);
        std::snprintf(text, sizeof(text), "Scores: %d", m_score);
        DrawCounter(250, 1, 0, 1, text);
        if (m_showLevelBanner) {
            m_bannerFrames += 1;
            if (m_bannerFrames > BANNER_FRAMES)
                m_showLevelBanner = 0;
            std::snprintf(text, sizeof(text), "Level %d", m_board.m_level + 1);
            DrawText(W / 2 - 100, H / 4, 0, 1, 1, text);
        } else {
            m_bannerFrames = 0;
        }
        DrawNotice();
        TextStateOff();
    } else {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_splashTexture);
        Vec3 c0, c1, c2, c3;
        ScreenToWorld(0, 0, c0);
        ScreenToWorld(W, 0, c1);
        ScreenToWorld(W, H, c2);
        ScreenToWorld(0, H, c3);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(c0.x, c0.y, c0.z);
        glTexCoord2f(1, 0);
        glVertex3f(c1.x, c1.y, c1.z);
        glTexCoord2f(1, 1);
        glVertex3f(c2.x, c2.y, c2.z);
        glTexCoord2f(0, 1);
        glVertex3f(c3.x, c3.y, c3.z);
        glEnd();

        if (m_gameOver) {
            TextStateOn();
            DrawText(W / 2 - 150, 50, 1, 1, 0, "The Best:");
            glColor3f(1, 0, 1);
            for (int i = 1; i <= SCORE_ENTRY_COUNT; i++) {
                const ScoreEntry& entry = m_best.m_entries[i - 1];
                std::snprintf(text, sizeof(text), "%d. %s : %d", i, entry.m_name.c_str(), entry.m_score);
                Vec3 p;
                ScreenToWorld(W / 2 - 150, 50 + 50 * i, p);
                glRasterPos3f(p.x, p.y, p.z);
                glCallLists((GLsizei)std::strlen(text), GL_UNSIGNED_BYTE, text);
            }
            DrawText(W / 2 - 150, 350, 1, 1, 0, "Press 'SHIFT' to clean the Scores");
            TextStateOff();
        }
        if (m_soundNoticeFrames > 0) {
            TextStateOn();
            DrawNotice();
            TextStateOff();
        }
    }
    glFlush();
    SwapBuffers(wglGetCurrentDC());
}
