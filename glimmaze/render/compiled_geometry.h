#pragma once
// Geometry that does not change from frame to frame, compiled once into an
// OpenGL display list and replayed on every frame.
//
// A list belongs to the rendering context that was current when it was
// compiled; a CDisplayList is used with that one context for its whole life.
// Its list name is released with the context (or by Release), never by the
// destructor, which may run after the context has gone.
#include <GL/gl.h>

// 1 draws every frame the straightforward way (immediate mode and vertex
// arrays straight from the tables, in the order the drawing is described),
// 0 (the default) the compiled, fill-saving way, whose pictures match within
// two levels per channel. Set once before the first frame; only the picture
// tests and the simulator's reference runs set it.
extern int g_drawStraightforward;

class CDisplayList {
public:
    // True when compiled for the stamp (any number that says what the list
    // holds, such as a layout's wall pattern) and still known to the context.
    bool IsCompiledFor(unsigned long long stamp) const;
    // Starts compiling (GL_COMPILE) for the stamp, replacing what the list
    // held. Everything drawn until End goes into the list.
    void Begin(unsigned long long stamp);
    void End();
    // Replays the list; nothing when it was never compiled.
    void Call() const;
    void Release();

private:
    GLuint m_name = 0;
    unsigned long long m_stamp = 0;
    bool m_compiled = false;
};
