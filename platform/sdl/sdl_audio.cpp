// The audio device on SDL.
#include <SDL.h>

#include <errno.h>  // program_invocation_short_name

#include <cstdio>

#include "platform/host/host.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sound/mixer.h"

namespace {

SDL_AudioDeviceID s_device = 0;
host::AudioCallback s_callback = nullptr;
bool s_paused = false;  // what the game asked for, kept while the device is lost
bool s_lost = false;
uint64_t s_nextTry = 0;  // SDL_GetTicks64 of the next try to open it again

// Tries to open again after a loss this often.
const uint64_t RETRY_MS = 500;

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

// The default output in the mixer's format, running unless the game paused it.
SDL_AudioDeviceID OpenOutput()
{
    using namespace platform::audio;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = MIX_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIX_CHANNELS;
    want.samples = 1024;  // about 23 ms
    want.callback = Callback;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts if need be
    if (device)
        SDL_PauseAudioDevice(device, s_paused ? 1 : 0);
    return device;
}

}  // namespace

namespace sdl {

void AudioDeviceRemoved(uint32_t device, bool capture)
{
    if (capture || !s_device || device != s_device)
        return;
    SDL_CloseAudioDevice(s_device);
    s_device = 0;
    s_lost = true;
    s_nextTry = SDL_GetTicks64() + RETRY_MS;
    std::fprintf(stderr, "%s: the sound device is gone: sound effects and music are silent until it is back\n",
                 program_invocation_short_name);
}

void RetryLostAudio()
{
    if (!s_lost || SDL_GetTicks64() < s_nextTry)
        return;
    // The audio driver starts afresh: a sound server that was restarted
    // is a new connection.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        s_device = OpenOutput();
    s_nextTry = SDL_GetTicks64() + RETRY_MS;
    if (!s_device)
        return;
    s_lost = false;
    const char* driver = SDL_GetCurrentAudioDriver();
    std::fprintf(stderr, "%s: the sound device is back (driver %s): sound plays again\n", program_invocation_short_name,
                 driver ? driver : "?");
}

}  // namespace sdl

namespace host {

bool OpenAudio(AudioCallback callback)
{
    if (s_device || !callback)
        return s_device != 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportNoDevice();
        return false;
    }
    s_callback = callback;
    s_device = OpenOutput();
    if (s_device == 0) {
        ReportNoDevice();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void PauseAudio(bool pause)
{
    s_paused = pause;
    if (s_device)
        SDL_PauseAudioDevice(s_device, pause ? 1 : 0);
}

}  // namespace host
