// The audio device on SDL.
#include <SDL.h>

#include <errno.h>  // program_invocation_short_name

#include <cstdio>

#include "platform/host/host.h"
#include "platform/sound/mixer.h"

namespace {

SDL_AudioDeviceID s_device = 0;
host::AudioCallback s_callback = nullptr;

void Callback(void*, Uint8* stream, int len)
{
    s_callback(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t) * platform::audio::MIX_CHANNELS));
}

// Once per run: which device is missing, and what it means.
void ReportNoDevice()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
    std::fprintf(stderr, "%s: no sound device: the default audio output (driver %s) cannot be opened: %s; "
                 "sound effects and music are silent\n",
                 program_invocation_short_name, driver ? driver : (wanted ? wanted : "none available"), SDL_GetError());
}

}  // namespace

namespace host {

bool OpenAudio(AudioCallback callback)
{
    using namespace platform::audio;
    if (s_device || !callback)
        return s_device != 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportNoDevice();
        return false;
    }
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
        ReportNoDevice();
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
