#pragma once
// A real OpenGL context for drawing tests: a hidden SDL window on the
// offscreen video driver (Mesa) whose context is current while it lives.
#include <SDL.h>

#include <cstdlib>
#include <string>

class OffscreenGlContext {
public:
    explicit OffscreenGlContext(int width = 64, int height = 64, const char* title = "test")
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            m_error = SDL_GetError();
            return;
        }
        m_videoStarted = true;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_window)
            m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) {
            m_error = SDL_GetError();
            return;
        }
        MakeCurrent();
    }
    ~OffscreenGlContext()
    {
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool Ok() const { return m_context != nullptr; }
    const std::string& Error() const { return m_error; }
    bool MakeCurrent() { return m_context && SDL_GL_MakeCurrent(m_window, m_context) == 0; }

private:
    bool m_videoStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::string m_error;
};
