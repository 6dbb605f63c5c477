// Native events on SDL: keys become virtual-key codes at this edge.
#include <SDL.h>

#include "platform/app/wintypes.h"
#include "platform/host/host.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_pads.h"

namespace {

// Empties SDL's event queue on each PumpEvents call and passes what it finds to the caller's
// EventSink. Keys go through TranslateKey, whose 0 means "no such code" and makes ReportKey drop
// the key. Audio device removals go to the audio code, and event types not handled here are
// offered to the pad code.
unsigned TranslateKey(const SDL_Keysym& key)
{
    SDL_Keycode k = key.sym;
    switch (k) {
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    default: break;
    }
    // Both sets of codes run consecutively from F1 to F12: F5 is SDLK_F1 + 4 and becomes VK_F1 +
    // 4.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return VK_F1 + (unsigned)(k - SDLK_F1);
    // SDL names letter keys by their lower-case character, while virtual-key codes use the
    // capitals: 'q' (113) becomes 'Q' (81).
    if (k >= 'a' && k <= 'z')
        return (unsigned)(k - 'a' + 'A');
    if (k >= '0' && k <= '9')
        return (unsigned)k;
    return 0;
}

void ReportKey(host::EventSink& sink, bool down, const SDL_KeyboardEvent& e)
{
    unsigned vk = TranslateKey(e.keysym);
    if (vk == 0)
        return;
    sink.Key(down, vk, (e.keysym.mod & KMOD_ALT) != 0, down && e.repeat);
}

void ReportWindowEvent(host::EventSink& sink, const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: sink.CloseRequest(); break;
    // Sent for size changes made by the program as well as by the user; data1 and data2 are the
    // new width and height.
    case SDL_WINDOWEVENT_SIZE_CHANGED: sink.Resized(e.data1, e.data2); break;
    case SDL_WINDOWEVENT_MINIMIZED: sink.Minimized(); break;
    case SDL_WINDOWEVENT_RESTORED: sink.Restored(); break;
    case SDL_WINDOWEVENT_EXPOSED: sink.Exposed(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: sink.FocusLost(); break;
    default: break;
    }
}

}  // namespace

namespace host {

void PumpEvents(EventSink& sink)
{
    // With no display nothing below runs, neither the pads nor the audio retry.
    if (!sdl::EnsureVideo())
        return;
    sdl::EnsurePads();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN:
            ReportKey(sink, true, e.key);
            break;
        case SDL_KEYUP:
            // A key released while the window has no focus sends nothing.
            if (HasKeyboardFocus())
                ReportKey(sink, false, e.key);
            break;
        case SDL_TEXTINPUT:
            sink.Text(e.text.text);
            break;
        case SDL_QUIT:
            // SDL also queues a quit when its last window is asked to close, so one click on the
            // close box can reach CloseRequest twice.
            sink.CloseRequest();
            break;
        case SDL_WINDOWEVENT:
            // Window events still queued after the host window is destroyed are dropped.
            if (sdl::HostWindow())
                ReportWindowEvent(sink, e.window);
            break;
        case SDL_AUDIODEVICEREMOVED:
            sdl::AudioDeviceRemoved(e.adevice.which, e.adevice.iscapture != 0);
            break;
        default:
            sdl::ReportPadEvent(e, sink);
            break;
        }
    }
    // Outside the loop, so the retry goes on even when no events arrive.
    sdl::RetryLostAudio();
}

}  // namespace host
