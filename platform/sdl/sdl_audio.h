#pragma once
// The audio device's loss and return, as the event loop sees them.
#include <cstdint>

namespace sdl {

// SDL reported that an audio device went away (a headset unplugged, the
// sound server stopped): when it is the game's output, it is closed, one
// line on standard error says so, and the game plays on silently.
void AudioDeviceRemoved(uint32_t device, bool capture);

// While the output is lost: about twice a second, tries to open the default
// output again; when it opens, one line on standard error says so and sound
// goes on where the mixer stands (the tune where its clock has reached).
void RetryLostAudio();

}  // namespace sdl
