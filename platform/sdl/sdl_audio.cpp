// The audio device on SDL.
#include <SDL.h>

#include "platform/host/host.h"
#include "platform/sound/mixer.h"

namespace {

SDL_AudioDeviceID s_device = 0;
host::AudioCallback s_callback = nullptr;

void Callback(void*, Uint8* stream, int len)
{
    s_callback(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t) * platform::audio::MIX_CHANNELS));
}

}  // namespace

namespace host {

bool OpenAudio(AudioCallback callback)
{
    using namespace platform::audio;
    if (s_device || !callback)
        return s_device != 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    s_callback = callback;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = MIX_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIX_CHANNELS;
    want.samples = 1024;  // about 23 ms
    want.callback = Callback;
    s_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts if need be
    if (s_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(s_device, 0);
    return true;
}

void PauseAudio(bool pause)
{
    if (s_device)
        SDL_PauseAudioDevice(s_device, pause ? 1 : 0);
}

}  // namespace host
