/*
 * Times the early scene frames and prints at most one line of advice per Start. Start decides
 * whether to watch at all, SceneFrame then gathers the times, and once enough are in it ends the
 * watch and compares their mean with the timer's period.
 */
#include "glimmaze/app/frame_watch.h"

#include <cstdio>
#include <cstring>

#include "glimmaze/app/game_options.h"
#include "glimmaze/app/glimmaze_dlg.h"
#include "glimmaze/render/scene_scaler.h"

bool g_watchFrames = false;

bool IsSoftwareRenderer(const char* renderer)
{
    static const char* const SOFTWARE[] = {"llvmpipe", "softpipe", "Software Rasterizer", "GDI Generic", "SWR",
                                           "swrast"};
    if (!renderer)
        return false;
    for (const char* name : SOFTWARE)
        if (std::strstr(renderer, name))
            return true;
    return false;
}

std::string RenderScaleAdvice(double meanMs, double scale, const char* renderer)
{
    if (scale <= MIN_RENDER_SCALE)
        return "";
    // Half the current scale, but not below the minimum: 1 gives 0.5.
    double suggested = scale / 2 < MIN_RENDER_SCALE ? MIN_RENDER_SCALE : scale / 2;
    char line[300];
    std::snprintf(line, sizeof line,
                  "Glimmaze: a frame takes %.0f ms on the software renderer (%.80s), more than the %d ms tick, "
                  "so the game plays slower; --render-scale=%s draws the scene smaller and faster",
                  meanMs, renderer ? renderer : "?", (int)FRAME_PERIOD_MS, FormatRenderScale(suggested).c_str());
    return line;
}

void CFrameWatch::Start(const char* renderer, double scale)
{
    m_watching = g_watchFrames && IsSoftwareRenderer(renderer) && scale >= MAX_RENDER_SCALE;
    m_renderer = renderer ? renderer : "";
    m_scale = scale;
    m_frames = 0;
    m_totalMs = 0;
}

void CFrameWatch::SceneFrame(double ms)
{
    if (!m_watching)
        return;
    if (++m_frames <= FRAMES_SKIPPED)
        return;  // the first frames build caches
    m_totalMs += ms;
    // At 100 ms a frame the 4000 ms are reached after 40 timed frames, with m_frames at 80; quick
    // frames go on until m_frames is 200.
    if (m_frames < FRAMES_SKIPPED + FRAMES_WATCHED && m_totalMs < WATCHED_MS)
        return;
    // Cleared before the verdict, so a fast result ends the watch as well.
    m_watching = false;
    const double mean = m_totalMs / (m_frames - FRAMES_SKIPPED);
    if (mean <= FRAME_PERIOD_MS)
        return;
    const std::string advice = RenderScaleAdvice(mean, m_scale, m_renderer.c_str());
    if (!advice.empty())
        std::fprintf(stderr, "%s\n", advice.c_str());
}
