/*
 * Times one probe picture in wall and CPU milliseconds, drawn with the matrices already loaded.
 * Both clocks start after one glFinish and are read after another, so the figures cover the
 * drawing to its end. Each way out pops the attributes pushed at the start.
 */
#include "fill_probe.h"

#include <GL/gl.h>

#include <chrono>

#include "glimmaze/game/game.h"
#include "platform/app/process_usage.h"

namespace {

// The texture coordinate goes first, since glVertex takes whichever is current.
void Corner(float s, float t, float x, float y, float z)
{
    glTexCoord2f(s, t);
    glVertex3f(x, y, z);
}

double CpuMs()
{
    return CpuSeconds() * 1000.0;
}

}  // namespace

ProbeTime DrawFillProbe(const CGame& game, ProbeKind kind)
{
    using Clock = std::chrono::steady_clock;
    // Drains what is still queued from the game's frame, which would otherwise count as the
    // probe's.
    glFinish();
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuMs();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The projection and camera of the last frame are still loaded.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (kind == ProbeKind::SCALE_UP) {
        // The game's own, whose target the next frame draws anew: a scaler
        // of the probe's would hold a second framebuffer the game has not.
        CSceneScaler& scaler = game.SceneScaler();
        if (scaler.Begin(game.m_width, game.m_height, game.m_renderScale))
            scaler.End();
        glPopAttrib();
        glFinish();
        return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), CpuMs() - cpuStart};
    }
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glBindTexture(GL_TEXTURE_2D, game.m_board.m_texLandscape);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const bool floor = kind == ProbeKind::FLOOR;
    if (floor) {
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    }
    // The planes drift opposite ways: at a g_boardSpin of 500, w is 0.5, so s runs from 0.5 to
    // 20.5 on the far plane and from -0.5 to 9.5 on the near one.
    const float w = (float)(g_boardSpin * 0.001);
    glBegin(GL_QUADS);
    // The far plane comes first, as the nearer one blends over it.
    if (!floor) {
        Corner(w, w, 50, 50, -5);
        Corner(w + 20, w, -50, 50, -5);
        Corner(w + 20, w + 20, -50, -50, -5);
        Corner(w, w + 20, 50, -50, -5);
    }
    Corner(-w, -w, 50, 50, -3);
    Corner(10 - w, -w, -50, 50, -3);
    Corner(10 - w, 10 - w, -50, -50, -3);
    Corner(-w, 10 - w, 50, -50, -3);
    glEnd();
    glPopAttrib();
    glFinish();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), CpuMs() - cpuStart};
}
