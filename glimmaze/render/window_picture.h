#pragma once
// A picture that fills the whole window, kept from the frame that drew it,
// so that the frames that show it again at the same size take it back one
// texel per pixel (nearest filtering) instead of drawing it anew. The title
// picture is a 2048 x 1024 texture filtered trilinearly with clamping, the
// dearest fetch a software renderer makes; its copy costs the cheapest one.
//
// The texture belongs to the rendering context that was current when the
// picture was kept; a context that has gone took it with it (nothing is
// deleted then, and nothing is kept).
#include <GL/gl.h>

class CWindowPicture {
public:
    // True when a picture of width x height is kept for the current context.
    bool IsKept(int width, int height) const;
    // Keeps the back buffer's lower-left width x height pixels as they are
    // now. Leaves the bound texture as it was.
    void Keep(int width, int height);
    // Binds the kept picture; (*s, *t) is then the texture coordinate of the
    // window's upper-right corner, (0, 0) that of its lower-left one.
    void Bind(float* s, float* t) const;
    // Lets the kept picture go; true when one of the current context's was
    // deleted.
    bool Release();

private:
    bool IsOurs() const;

    void* m_context = nullptr;  // the context the texture belongs to
    GLuint m_texture = 0;
    int m_width = 0, m_height = 0;
    int m_textureWidth = 0, m_textureHeight = 0;
};
