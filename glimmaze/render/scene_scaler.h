#pragma once
// The render scale: the scene drawn into the lower-left part of the back
// buffer, F x the window's size, then copied into a texture and drawn back
// over the whole window with bilinear filtering, one full-window pass that
// reads one texel block per pixel (an RGBA texture: the software renderer's
// fast case). Whatever is drawn after End (the texts, the dialogs) is at the
// window's full size.
#include <GL/gl.h>

// The render scales allowed; 1 draws the scene at the window's size.
const double MIN_RENDER_SCALE = 0.25;
const double MAX_RENDER_SCALE = 1.0;

// A quad over the whole viewport, drawn with identity projection and
// model-view matrices (both kept as they were), with texture coordinates from
// (0, 0) at the lower-left corner to (s, t) at the upper-right one.
void DrawViewportQuad(float s, float t);

class CSceneScaler {
public:
    // The size the scene is drawn at for a window of width x height at
    // scale, each side at least one pixel.
    static void ScaledSize(int width, int height, double scale, int* scaledWidth, int* scaledHeight);

    // Before the scene: false (nothing changed) at scale 1 or above, or for
    // an empty window; else sets the viewport to the scaled size.
    bool Begin(int width, int height, double scale);
    // After the scene (only when Begin returned true): the scaled picture
    // over the whole window, the viewport set back to it. Leaves the OpenGL
    // state as it found it.
    void End();

private:
    GLuint m_texture = 0;
    int m_textureWidth = 0, m_textureHeight = 0;
    int m_width = 0, m_height = 0;              // the window
    int m_sceneWidth = 0, m_sceneHeight = 0;    // the scaled scene
};
