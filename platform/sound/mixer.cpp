#include "platform/sound/mixer.h"

#include <SDL.h>

#include <errno.h>  // program_invocation_short_name

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform {
namespace audio {
namespace {

struct MixerState {
    std::mutex lock;  // guards everything below but the device fields
    std::shared_ptr<const Pcm> effect;
    std::string effectName;
    size_t effectPos = 0;  // in samples
    MusicSource music = nullptr;
    void* musicUser = nullptr;

    std::mutex deviceLock;  // guards the opening
    bool tried = false;
    SDL_AudioDeviceID device = 0;
};

// Never destroyed: the audio thread may still run while the process ends.
MixerState& State() {
    static MixerState* state = new MixerState;
    return *state;
}

void AudioCallback(void*, Uint8* stream, int len) {
    Render(reinterpret_cast<int16_t*>(stream), len / int(sizeof(int16_t) * MIX_CHANNELS));
}

// Once per run: which device is missing, and what it means.
void ReportNoDevice() {
    const char* driver = SDL_GetCurrentAudioDriver();
    const char* wanted = SDL_getenv("SDL_AUDIODRIVER");
    std::fprintf(stderr, "%s: no sound device: the default audio output (driver %s) cannot be opened: %s; "
                 "sound effects and music are silent\n",
                 program_invocation_short_name, driver ? driver : (wanted ? wanted : "none available"), SDL_GetError());
}

int16_t Saturate(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

constexpr uint32_t FULL_VOLUME = 0xFFFFFFFFu;
std::atomic<uint32_t> g_volume{FULL_VOLUME};  // left in the low word, right in the high

// Left and right samples scaled by the output volume.
void ApplyVolume(int16_t* out, size_t samples) {
    const uint32_t volume = g_volume.load();
    if (volume == FULL_VOLUME) return;
    const int gain[2] = {int(volume & 0xFFFF), int(volume >> 16)};
    for (size_t i = 0; i < samples; ++i) out[i] = int16_t(out[i] * gain[i % 2] / 0xFFFF);
}

}  // namespace

bool OpenDevice() {
    MixerState& s = State();
    std::lock_guard<std::mutex> guard(s.deviceLock);
    if (s.tried) return s.device != 0;
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportNoDevice();
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = MIX_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = MIX_CHANNELS;
    want.samples = 1024;  // about 23 ms
    want.callback = AudioCallback;
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts if need be
    if (s.device == 0) {
        ReportNoDevice();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void PlayEffect(std::shared_ptr<const Pcm> pcm, const std::string& name) {
    MixerState& s = State();
    std::shared_ptr<const Pcm> old;  // released outside the lock, on this thread
    std::lock_guard<std::mutex> guard(s.lock);
    old = std::move(s.effect);
    s.effect = std::move(pcm);
    s.effectName = s.effect ? name : std::string();
    s.effectPos = 0;
}

void StopEffect() { PlayEffect(nullptr, std::string()); }

EffectState CurrentEffect() {
    MixerState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.effect || s.effectPos >= s.effect->size()) return {std::string(), 0};
    return {s.effectName, (s.effect->size() - s.effectPos) / MIX_CHANNELS};
}

void SetMusicSource(MusicSource source, void* user) {
    MixerState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.music = source;
    s.musicUser = user;
}

void Render(int16_t* out, int frames) {
    MixerState& s = State();
    const size_t samples = size_t(frames) * MIX_CHANNELS;
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.music) {
        s.music(s.musicUser, out, frames);
    } else {
        std::memset(out, 0, samples * sizeof(int16_t));
    }
    if (s.effect) {
        const Pcm& pcm = *s.effect;
        const size_t n = std::min(samples, pcm.size() - s.effectPos);
        for (size_t i = 0; i < n; ++i) out[i] = Saturate(out[i] + pcm[s.effectPos + i]);
        s.effectPos += n;
        // A finished effect stays referenced until the next one replaces it,
        // so its memory is never freed on the audio thread.
    }
    ApplyVolume(out, samples);
}

void SetOutputVolume(unsigned left, unsigned right) {
    g_volume = (std::min(right, 0xFFFFu) << 16) | std::min(left, 0xFFFFu);
}

void PauseDevice(bool pause) {
    MixerState& s = State();
    std::lock_guard<std::mutex> guard(s.deviceLock);
    if (s.device) SDL_PauseAudioDevice(s.device, pause ? 1 : 0);
}

}  // namespace audio
}  // namespace platform
