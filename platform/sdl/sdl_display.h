#pragma once
// The sdl folder's display, shared by the sdl back end and the headless one
// (which shows its pictures on SDL's offscreen driver). Internal to the back
// ends.

struct SDL_Window;

namespace sdl {

// How the linked back end wants the display; each back end defines it.
struct DisplayConfig {
    bool offscreen;        // SDL's offscreen video driver (real OpenGL on Mesa, no screen)
    int fixedWidth;        // > 0: the window's surface always has this size
    int fixedHeight;
    bool allowFullscreen;  // a borderless window covering the desktop becomes fullscreen
};
DisplayConfig TheDisplayConfig();

// SDL's video is initialised (false: no display); tried once.
bool EnsureVideo();
bool VideoTried();
// The host window (null when there is none).
SDL_Window* HostWindow();
// Shows the host window's back buffer.
void SwapHostWindow();

}  // namespace sdl
