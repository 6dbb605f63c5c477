#pragma once
// The fill probe: what every play frame must fill at the least, measured
// beside the game's frames so that their ratio means the same on any machine.
class CGame;

// Draws and finishes one probe picture into the back buffer, never shown: the
// clear and the two blended, trilinear, full-screen landscape planes of the
// board, with the camera and drift of the last game frame. Changes neither
// the game nor the OpenGL state it leaves behind.
struct ProbeTime {
    double wallMs;
    double cpuMs;  // the process's, all threads (the rasterizer's included)
};
ProbeTime DrawFillProbe(const CGame& game);
