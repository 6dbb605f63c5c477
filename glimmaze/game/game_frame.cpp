// One frame per tick: the world's step, then one picture: the scene with its
// counters and level banner, or the splash picture with the best-scores table
// after a game over.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "glimmaze/game/game.h"
#include "glimmaze/render/compiled_geometry.h"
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

// How far text moves the raster position right, in pixels, in the font of
// the lists at base, drawn from the window's centre: each character moves it
// by its advance, measured once by drawing it unseen (not every frame, as
// every counter was before); the sum is formed as the raster position forms
// it, from the centre's raster position, found once a frame (the frame's
// texts are all drawn with the same camera and viewport).
int CGame::TextAdvance(GLuint base, const char* text) const
{
    std::vector<int>& advances = m_glyphAdvances[base];
    if (advances.empty())
        advances.assign(256, UNMEASURED);
    if (m_centreFrame != m_framesDrawn) {
        CentreRasterPosition(m_centre);
        m_centreFrame = m_framesDrawn;
    }
    const GLfloat* start = m_centre;
    GLfloat end = start[0];
    for (const unsigned char* c = (const unsigned char*)text; *c; c++) {
        if (advances[*c] == UNMEASURED)
            MeasureAdvance(base, *c, &advances[*c]);
        end += (GLfloat)std::max(0, advances[*c]);
    }
    return std::max(0, (int)(end - start[0]));
}

// Puts the raster position at the window's centre and reads it back.
void CGame::CentreRasterPosition(GLfloat position[4]) const
{
    Vec3 p;
    ScreenToWorld(m_width / 2, m_height / 2, p);
    glRasterPos3f(p.x, p.y, p.z);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
}

// One character's advance, kept in *advance only when the raster position
// was valid (else nothing was drawn and the character counts 0 this time).
void CGame::MeasureAdvance(GLuint base, unsigned char code, int* advance) const
{
    GLfloat before[4], after[4];
    CentreRasterPosition(before);
    GLint valid = GL_FALSE;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glCallList(base + code);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    if (valid == GL_TRUE)
        *advance = (int)std::lround(after[0] - before[0]);
}

// A counter at its place in the right-hand column, (W - 150, y), unless that
// would cut it: a text running past the right edge moves left until it ends
// at the edge, and a baseline closer to the bottom edge than the font's
// descent moves up to that distance (never past the window's left or top).
void CGame::DrawCounter(int y, float r, float g, float b, const char* text) const
{
    const int x = std::max(0, std::min(m_width - 150, m_width - TextAdvance(FONT_LIST_BASE, text)));
    DrawText(x, std::max(0, std::min(y, m_height - FONT_DESCENT)), r, g, b, text);
}

void CGame::RenderFrame()
{
    if (!m_paused)
        Step();
    // The sound notice counts its frames whether the game steps or not.
    m_shown.soundNotice = m_soundNoticeFrames > 0;
    if (m_shown.soundNotice)
        m_soundNoticeFrames--;
    Draw();
    m_framesDrawn++;
}

void CGame::Step()
{
    ShownFrame frame;
    frame.scene = !m_showSplash;
    frame.play = frame.scene && !m_gameOver;
    const unsigned long drawnBefore = m_framesDrawn;
    UpdateCamera();
    if (frame.scene) {
        m_board.Step();
        if (frame.play) {
            m_enemies.Update();  // may take a life, end the game and ask for the name
            m_hero.Step();
        }
        frame.banner = StepBanner();
    }
    frame.interrupted = m_framesDrawn != drawnBefore;
    m_shown = frame;
}

// With the flag set the banner shows on 101 scene frames, the flag being
// cleared on the last of them; with it clear the count starts again.
bool CGame::StepBanner()
{
    if (!m_showLevelBanner) {
        m_bannerFrames = 0;
        return false;
    }
    m_bannerFrames += 1;
    if (m_bannerFrames > BANNER_FRAMES)
        m_showLevelBanner = 0;
    return true;
}

// A paused game is in play (P does nothing on the splash, and nothing steps
// while paused), so its frames are scene frames whatever step came last.
void CGame::Draw() const
{
    ShownFrame frame = m_shown;
    if (m_paused) {
        frame.scene = frame.play = true;
        frame.interrupted = false;
    }
    LoadCamera();
    // A scene frame clears the window's colour itself (see DrawScene); the
    // splash picture covers every pixel of it. Each clears the window's
    // depth as it needs it (see PrepareWindowDepth).
    if (frame.scene)
        DrawScene(frame);
    else
        DrawSplash(frame);
    glFlush();
    SwapBuffers(wglGetCurrentDC());
}

// Every complete frame draws into the window's depth cleared; a frame that
// ends over the last one draws into the depth that one left. A scene drawn
// into the scaler's framebuffer object leaves the window's depth alone (its
// texts and its scaling up neither test nor write depth) and owes the clear
// to whichever frame next draws into it, which is then just as it would be.
void CGame::PrepareWindowDepth(bool interrupted) const
{
    if (!interrupted || m_windowDepthOwed)
        glClear(GL_DEPTH_BUFFER_BIT);
    m_windowDepthOwed = false;
}

// At a render scale below 1 the scene (not the texts) is drawn smaller and
// scaled up to the window; a frame that ends over the last one draws its hero
// at full size. The window's colour is cleared unless the scaled scene covers
// every pixel of it anyway (the scaler clears it where it does not).
void CGame::DrawScene(const ShownFrame& frame) const
{
    // The splash picture is kept for the splash's frames only, the scaled
    // scene's target for the scene's (see DrawSplash). A renderer may hold a
    // deleted texture until its next drawing (llvmpipe: while its fragment
    // stage still has it bound); one drawing that writes nothing lets the
    // picture go before the target is made again, so that the two are never
    // held together (12 MB at 1920 x 1080).
    if (m_splashPicture.Release() && !frame.interrupted && m_renderScale < MAX_RENDER_SCALE)
        DrawNothing();
    const bool scaled = !frame.interrupted && m_sceneScaler.Begin(m_width, m_height, m_renderScale);
    if (scaled && m_sceneScaler.DrawsIntoFramebuffer())
        m_windowDepthOwed = true;  // the scene has a depth buffer of its own
    else
        PrepareWindowDepth(frame.interrupted);
    if (!frame.interrupted && !scaled)
        glClear(GL_COLOR_BUFFER_BIT);
    if (!frame.interrupted) {
        m_board.Draw();
        // Most of the frame's pixels are the board's: a renderer that fills
        // on threads of its own (Mesa's llvmpipe) starts on them now, while
        // this thread sets up the hero's thousands of triangles, instead of
        // at the end of the frame. The picture is the same. Drawn smaller
        // for the render scale, the board is a fraction of those pixels and
        // waits for the frame's end: one batch of the driver's commands
        // fewer is kept (a megabyte or two at 1920 x 1080).
        if (!scaled)
            glFlush();
        if (frame.play)
            m_enemies.DrawAll();
    }
    if (frame.play)
        m_hero.Draw();
    if (scaled)
        m_sceneScaler.End();
    DrawCounters(frame);
}

// A quad over the window that writes neither colour nor depth.
void CGame::DrawNothing()
{
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawViewportQuad(0, 0);
    glPopAttrib();
}

void CGame::DrawCounters(const ShownFrame& frame) const
{
    char text[64];
    const int W = m_width, H = m_height;
    TextStateOn();
    std::snprintf(text, sizeof(text), "Apples: %d", m_board.m_applesLeft);
    DrawCounter(100, 0, 1, 0, text);
    std::snprintf(text, sizeof(text), "Level: %d", m_board.m_level + 1);
    DrawCounter(150, 0, 1, 1, text);
    std::snprintf(text, sizeof(text), "Lives: %d", m_lives);
    DrawCounter(200, 1, 0, 0, text);
    std::snprintf(text, sizeof(text), "Scores: %d", m_score);
    DrawCounter(250, 1, 0, 1, text);
    if (frame.banner) {
        std::snprintf(text, sizeof(text), "Level %d", m_board.m_level + 1);
        DrawText(W / 2 - 100, H / 4, 0, 1, 1, text);
    }
    DrawNotice(frame.soundNotice);
    TextStateOff();
}

// Bit for bit: the view the matrices are made from.
bool CGame::SameView(const SplashView& a, const SplashView& b)
{
    return std::memcmp(&a, &b, sizeof(SplashView)) == 0;
}

// The splash picture over the whole window; after a game over, the
// best-scores table on it; the sound notice over both.
void CGame::DrawSplash(const ShownFrame& frame) const
{
    m_sceneScaler.Release();  // made again for the next scene
    PrepareWindowDepth(frame.interrupted);
    DrawSplashPicture();
    if (m_gameOver)
        DrawBestScores();
    if (frame.soundNotice) {
        TextStateOn();
        DrawNotice(true);
        TextStateOff();
    }
}

// The title picture on one quad over the whole window, its first row along
// the top edge. Where the camera comes to rest (the follow camera moves on
// over the splash until it has caught up with the hero), the game's drawing
// keeps the window's picture and takes it back, pixel for pixel, on the
// frames that show it from the same view, on the same quad (the same depths)
// in the same decal mode: the picture drawn anew would be the same, for the
// same matrices give the same corners, texture coordinates and levels of
// detail. From a moving camera it is drawn anew, and nothing is kept.
void CGame::DrawSplashPicture() const
{
    const int W = m_width, H = m_height;
    const SplashView view = {m_eye, m_center, m_aspect, W, H};
    const bool keeping = !g_drawStraightforward;
    const bool kept = keeping && m_splashPicture.IsKept(W, H) && SameView(view, m_keptSplashView);
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;  // texture coordinates at the top-left and bottom-right corners
    glEnable(GL_TEXTURE_2D);
    if (kept) {
        m_splashPicture.Bind(&s1, &t0);  // the copy's rows run from the bottom up
        t1 = 0;
    } else {
        glBindTexture(GL_TEXTURE_2D, m_splashTexture);
    }
    Vec3 c0, c1, c2, c3;
    ScreenToWorld(0, 0, c0);
    ScreenToWorld(W, 0, c1);
    ScreenToWorld(W, H, c2);
    ScreenToWorld(0, H, c3);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex3f(c0.x, c0.y, c0.z);
    glTexCoord2f(s1, t0);
    glVertex3f(c1.x, c1.y, c1.z);
    glTexCoord2f(s1, t1);
    glVertex3f(c2.x, c2.y, c2.z);
    glTexCoord2f(s0, t1);
    glVertex3f(c3.x, c3.y, c3.z);
    glEnd();
    // At rest: the same view three frames in a row. A camera that still
    // moves every other tick, as it does while it settles, is not (its
    // picture would be copied every other frame and never drawn back).
    m_splashViewRepeats = SameView(view, m_lastSplashView) ? m_splashViewRepeats + 1 : 0;
    if (keeping && !kept && m_splashViewRepeats >= 2) {
        m_splashPicture.Keep(W, H);
        m_keptSplashView = view;
    }
    m_lastSplashView = view;
}

void CGame::DrawBestScores() const
{
    char text[1100];
    const int W = m_width;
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
