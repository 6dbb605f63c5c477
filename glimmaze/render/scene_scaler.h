#pragma once
// The render scale: the scene drawn F x the window's size, then scaled up
// over the whole window with bilinear filtering, one full-window textured
// quad; whatever is drawn after End (the texts, the dialogs) is at the
// window's full size.
//
// Where the driver has framebuffer objects (OpenGL 3.0 or the extension) the
// scene is drawn straight into a texture of its size with a depth buffer of
// its own, and the quad reads that texture: nothing is copied. Else the scene
// is drawn into the lower-left part of the back buffer and copied into a
// texture first. The two pictures are the same within a level.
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
    // Where the scaled scene is drawn.
    enum class Way {
        FRAMEBUFFER,   // a framebuffer object's texture
        COPY,          // the back buffer's corner, copied into a texture
    };

    // The size the scene is drawn at for a window of width x height at
    // scale, each side at least one pixel.
    static void ScaledSize(int width, int height, double scale, int* scaledWidth, int* scaledHeight);

    // Before the scene: false (nothing changed) at scale 1 or above, or for
    // an empty window; else the scene's target ready at the scaled size, the
    // viewport set to it: a framebuffer object bound and cleared with the
    // clear colour and depth (the window's colour is left alone: End covers
    // every pixel of it), or the window's colour cleared (its depth is the
    // caller's to clear) for the back buffer's corner.
    bool Begin(int width, int height, double scale);
    // After the scene (only when Begin returned true): the scaled picture
    // over the whole window, drawing back on the window, the viewport set
    // back to it. Leaves the rest of the OpenGL state as it found it.
    void End();

    // Deletes the scaled scene's texture and depth buffer while no scene is
    // drawn (the splash); the next Begin makes them again.
    void Release();

    // After Begin returned true: the scene goes into a framebuffer object
    // (with a depth buffer of its own), not into the window.
    bool DrawsIntoFramebuffer() const { return m_way == Way::FRAMEBUFFER; }

    // Every scaler of the process: false keeps to the copy, as on a driver
    // without framebuffer objects (the default, true, uses them where the
    // context has them).
    static void AllowFramebuffer(bool allow);
    // The way the process's last Begin took.
    static Way LastWay();

private:
    void ForgetObjects();
    bool MakeFramebuffer();
    void EndFramebuffer();
    void EndCopy();

    void* m_context = nullptr;       // the context the objects below belong to
    GLuint m_texture = 0, m_framebuffer = 0, m_depth = 0;
    bool m_framebufferFailed = false;  // refused by the driver: the copy from then on
    bool m_anySizeTextures = false;    // the context's textures may have any size
    int m_textureWidth = 0, m_textureHeight = 0;
    int m_width = 0, m_height = 0;              // the window
    int m_sceneWidth = 0, m_sceneHeight = 0;    // the scaled scene
    Way m_way = Way::COPY;
};
