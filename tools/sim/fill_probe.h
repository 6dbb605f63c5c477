#pragma once
// The fill probes: what every play frame must fill at the least, measured
// beside the game's frames so that their ratio means the same on any machine.
class CGame;

// What a probe picture holds, drawn with the camera and drift of the last
// game frame over the clear.
enum class ProbeKind {
    // The two blended, trilinear, full-screen landscape planes of the board.
    BACKGROUND,
    // One opaque, trilinear, full-screen textured pass (the nearer landscape
    // plane, unblended): every pixel written once, the least any full-screen
    // frame can cost.
    FLOOR,
    // The render scale's scaling up alone, the way the game's frames take
    // it: the scene's framebuffer object cleared and drawn over the whole
    // window, or the scene's corner of the back buffer copied into a texture
    // and drawn over it.
    SCALE_UP,
};

// Draws and finishes one probe picture into the back buffer, never shown.
// Changes neither the game nor the OpenGL state it leaves behind.
struct ProbeTime {
    double wallMs;
    double cpuMs;  // the process's, all threads (the rasterizer's included)
};
ProbeTime DrawFillProbe(const CGame& game, ProbeKind kind);
