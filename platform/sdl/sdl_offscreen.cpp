// Stand-alone offscreen OpenGL contexts for drawing tests (headless.h).
#include <SDL.h>

#include <cstdlib>

#include "platform/headless/headless.h"

namespace platform {

// Builds a hidden window and its OpenGL context step by step, with Impl recording how far it got,
// so the destructor undoes just those steps, in reverse.
struct OffscreenGL::Impl {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

OffscreenGL::OffscreenGL(int width, int height, const char* title) : m_impl(new Impl)
{
    // The 0 keeps a driver already named in the environment; SDL reads this when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = SDL_GetError();
        return;
    }
    m_impl->videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m_impl->window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_impl->window)
        m_impl->context = SDL_GL_CreateContext(m_impl->window);
    // Also reached when the window failed, so m_error gets either failure's text.
    if (!m_impl->context) {
        m_error = SDL_GetError();
        return;
    }
    MakeCurrent();
}

OffscreenGL::~OffscreenGL()
{
    if (m_impl->context)
        SDL_GL_DeleteContext(m_impl->context);
    if (m_impl->window)
        SDL_DestroyWindow(m_impl->window);
    // SDL counts subsystem starts: an unmatched quit could end video for another user.
    if (m_impl->videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    delete m_impl;
}

bool OffscreenGL::Ok() const { return m_impl->context != nullptr; }

bool OffscreenGL::MakeCurrent()
{
    return m_impl->context && SDL_GL_MakeCurrent(m_impl->window, m_impl->context) == 0;
}

}  // namespace platform
