#pragma once
// Watches the first scene frames of a game drawn by a software OpenGL
// renderer at the full render scale: when the scene frames after the first
// 40 (160 of them, or as many as take 4 s) take longer on average than the
// frame timer's tick, one line on standard error suggests --render-scale.
// The game turns it on (g_watchFrames); the simulator, whose frames are timed
// by its own clock, never does.
#include <string>

extern bool g_watchFrames;

// True for the renderers that draw on the CPU (Mesa's llvmpipe and softpipe,
// Windows' GDI Generic, ...), from the GL_RENDERER string.
bool IsSoftwareRenderer(const char* renderer);

// The line suggested for frames of meanMs at scale on renderer; empty when
// scale is already the smallest.
std::string RenderScaleAdvice(double meanMs, double scale, const char* renderer);

class CFrameWatch {
public:
    // Starts watching when g_watchFrames is set, renderer is a software one
    // and scale is 1 (a player who chose a scale knows the option).
    void Start(const char* renderer, double scale);
    // Still watching: only then are the frames timed.
    bool Watching() const { return m_watching; }
    // One frame of the frame timer that drew the scene, and its wall time.
    void SceneFrame(double ms);

private:
    enum { FRAMES_SKIPPED = 40, FRAMES_WATCHED = 160, WATCHED_MS = 4000 };
    bool m_watching = false;
    int m_frames = 0;
    double m_totalMs = 0;
    double m_scale = 1.0;
    std::string m_renderer;
};
