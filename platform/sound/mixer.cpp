#include "platform/sound/mixer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/host/host.h"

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
    bool device = false;
};

// Never destroyed: the audio thread may still run while the process ends.
MixerState& State() {
    static MixerState* state = new MixerState;
    return *state;
}

void AudioCallback(int16_t* out, int frames) { Render(out, frames); }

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
    if (s.tried) return s.device;
    s.tried = true;
    s.device = host::OpenAudio(AudioCallback);  // says once which device is missing
    return s.device;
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
    if (s.device) host::PauseAudio(pause);
}

}  // namespace audio
}  // namespace platform
