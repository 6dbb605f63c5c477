// The display on SDL: the host window, its OpenGL contexts and presenting.
// Shared by the sdl and headless back ends (see sdl_display.h).
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/app/internal.h"
#include "platform/host/host.h"
#include "platform/sdl/sdl_display.h"

namespace sdl {
namespace {

// Keeps the process's one host window in a single shared state and wraps SDL's window and OpenGL
// calls around it. Video starts on first demand in EnsureVideo; CreateHostWindow then fills the
// window pointer, and the functions that place, show or swap the window read it and do nothing
// while it is null. Contexts can be created and made current only once that window exists.
// MakeNullContextCurrent stands apart, with a small hidden window of its own.
struct Display {
    bool tried = false;
    bool ok = false;
    SDL_Window* window = nullptr;
};

Display& D()
{
    static Display display;
    return display;
}

}  // namespace

bool EnsureVideo()
{
    Display& d = D();
    if (!d.tried) {
        // Set before the outcome is known, so a failure is remembered too: later calls return
        // false without a second attempt or a second message.
        d.tried = true;
        // The hints have to come before SDL_Init, which chooses the video driver. Override
        // priority makes this one win over an SDL_VIDEODRIVER environment variable.
        if (TheDisplayConfig().offscreen)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Keeps SDL from catching SIGINT and SIGTERM and turning them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        d.ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
        if (!d.ok) {
            // An unset and an empty DISPLAY are both printed as "none".
            const char* display = std::getenv("DISPLAY");
            std::fprintf(stderr, "%s: cannot open a window (display %s, no usable video driver: %s)\n",
                         afx::AppName().c_str(), display && display[0] ? display : "none", SDL_GetError());
        }
    }
    return d.ok;
}

bool VideoTried() { return D().tried; }

SDL_Window* HostWindow() { return D().window; }

void SwapHostWindow()
{
    if (D().window)
        SDL_GL_SwapWindow(D().window);
}

}  // namespace sdl

namespace host {

bool OpenDisplay() { return sdl::EnsureVideo(); }

bool CreateHostWindow(const WindowParams& params, bool* hasGL)
{
    SDL_Window*& window = sdl::D().window;
    *hasGL = false;
    // There is at most one host window: a call while one exists returns false and leaves it
    // untouched.
    if (window || !sdl::EnsureVideo())
        return false;
    // SDL picks the window's pixel format from these attributes, so they must be set before
    // SDL_CreateWindow. The sizes are minimums; GrantedFormat tells what was really given.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);

    // A zero or negative size becomes 1, so 0 x 480 is created as 1 x 480.
    int w = std::max(1, params.width), h = std::max(1, params.height);
    // The offscreen driver's surface keeps the size it was made with: the
    // headless back end makes it as large as the (virtual) desktop; the views
    // use their own viewports.
    const sdl::DisplayConfig config = sdl::TheDisplayConfig();
    // Both sizes must be positive to replace the requested one; one alone is ignored.
    if (config.fixedWidth > 0 && config.fixedHeight > 0)
        w = config.fixedWidth, h = config.fixedHeight;
    // The window stays hidden until ShowHostWindow, so it can be placed first.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!params.caption)
        flags |= SDL_WINDOW_BORDERLESS;
    const char* title = params.title ? params.title : "";
    window = SDL_CreateWindow(title, params.x, params.y, w, h, flags | SDL_WINDOW_OPENGL);
    *hasGL = window != nullptr;
    // Without OpenGL a plain window is tried. The call can then return true with *hasGL false, so
    // a caller has to look at both.
    if (!window)
        window = SDL_CreateWindow(title, params.x, params.y, w, h, flags);
    return window != nullptr;
}

void DestroyHostWindow()
{
    SDL_Window*& window = sdl::D().window;
    if (window)
        SDL_DestroyWindow(window);
    // Clearing the shared pointer turns the other window functions into no-ops and lets
    // CreateHostWindow make a new window; video stays initialised.
    window = nullptr;
}

void PlaceHostWindow(int x, int y, int width, int height, bool fullscreenDisplay, bool caption, bool resizable)
{
    SDL_Window* window = sdl::D().window;
    if (!window)
        return;
    if (fullscreenDisplay && sdl::TheDisplayConfig().allowFullscreen) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowResizable(window, SDL_FALSE);
        SDL_SetWindowPosition(window, x, y);
        SDL_SetWindowSize(window, width, height);
        // Desktop fullscreen covers the display the window lies on, so the window is moved there
        // first.
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Fullscreen is left first, because SDL does not change the border or resizability of a
        // fullscreen window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, caption ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(window, resizable ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowPosition(window, x, y);
        SDL_SetWindowSize(window, width, height);
    }
}

void ShowHostWindow(bool show)
{
    SDL_Window* window = sdl::D().window;
    if (!window)
        return;
    if (show) {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    } else {
        SDL_HideWindow(window);
    }
}

void SetHostIcon(int width, int height, const unsigned char* rgba)
{
    SDL_Window* window = sdl::D().window;
    if (!window || !rgba)
        return;
    // The surface borrows the caller's pixels, with rows packed at width * 4 bytes, so rgba must
    // stay valid until the surface is freed. The cast only drops const; the pixels are just read.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom((void*)rgba, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

void MinimizeHostWindow()
{
    if (SDL_Window* window = sdl::D().window)
        SDL_MinimizeWindow(window);
}

void RestoreHostWindow()
{
    if (SDL_Window* window = sdl::D().window)
        SDL_RestoreWindow(window);
}

void DrawableSize(int* width, int* height)
{
    *width = *height = 0;
    if (SDL_Window* window = sdl::D().window)
        SDL_GL_GetDrawableSize(window, width, height);
}

bool HasKeyboardFocus()
{
    SDL_Window* window = sdl::D().window;
    return window && SDL_GetKeyboardFocus() == window;
}

// ---- OpenGL ----------------------------------------------------------------

GLContext CreateContext()
{
    SDL_Window* window = sdl::D().window;
    if (!window)
        return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Creating a context also makes it current, which setting the swap interval requires. Interval
    // 0 means that swaps do not wait for the vertical retrace.
    if (context)
        SDL_GL_SetSwapInterval(0);
    return (GLContext)context;
}

bool MakeCurrent(GLContext context)
{
    SDL_Window* window = sdl::D().window;
    if (!window)
        return false;
    // A null context is allowed and leaves the thread with no current context.
    return SDL_GL_MakeCurrent(window, (SDL_GLContext)context) == 0;
}

void DeleteContext(GLContext context)
{
    if (context)
        SDL_GL_DeleteContext((SDL_GLContext)context);
}

GLContext CurrentContext() { return (GLContext)SDL_GL_GetCurrentContext(); }

// SDL answers from the current context, so one must be current. Fields whose query fails are not
// meaningful.
GLFormat GrantedFormat()
{
    GLFormat format = {};
    int doubleBuffer = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &format.red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &format.green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &format.blue);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &format.depth);
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    format.doubleBuffer = doubleBuffer != 0;
    return format;
}

void* GLProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

void MakeNullContextCurrent()
{
    // Kept apart from the shared window, so CreateHostWindow still finds none. Each is made once
    // and reused; if either creation fails, the next call tries that step again.
    static SDL_Window* window = nullptr;
    static SDL_GLContext context = nullptr;
    if (!window && sdl::EnsureVideo())
        window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window && !context)
        context = SDL_GL_CreateContext(window);
    if (window && context)
        SDL_GL_MakeCurrent(window, context);
}

}  // namespace host
