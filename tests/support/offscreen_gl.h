#pragma once
// A real OpenGL context for drawing tests: a hidden window of the headless
// back end's offscreen display (Mesa) whose context is current while it lives.
#include <string>

#include "platform/headless/headless.h"

class OffscreenGlContext {
public:
    explicit OffscreenGlContext(int width = 64, int height = 64, const char* title = "test")
        : m_gl(width, height, title)
    {
    }
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool Ok() const { return m_gl.Ok(); }
    const std::string& Error() const { return m_gl.Error(); }
    bool MakeCurrent() { return m_gl.MakeCurrent(); }

private:
    platform::OffscreenGL m_gl;
};
