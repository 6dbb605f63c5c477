#include "platform/sound/playsound.h"

#include <SDL.h>
#include <sys/stat.h>

#include <map>
#include <mutex>

#include "platform/sound/default_sound.h"
#include "platform/sound/mixer.h"

namespace platform {
namespace audio {
namespace {

constexpr long MAX_WAV_BYTES = 16L << 20;  // larger files are not effects

// Converts any PCM layout SDL understands to the mixer's format; empty on failure.
std::shared_ptr<const Pcm> Convert(const void* data, int bytes, SDL_AudioFormat format, int channels, int rate) {
    SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_S16SYS, MIX_CHANNELS, MIX_RATE);
    if (!stream) return nullptr;
    auto pcm = std::make_shared<Pcm>();
    if (SDL_AudioStreamPut(stream, data, bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        pcm->resize(size_t(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(stream, pcm->data(), int(pcm->size() * sizeof(int16_t)));
        pcm->resize(got > 0 ? size_t(got) / sizeof(int16_t) : 0);
    } else {
        pcm->clear();
    }
    SDL_FreeAudioStream(stream);
    if (pcm->empty()) return nullptr;
    return pcm;
}

std::shared_ptr<const Pcm> LoadWav(const char* name) {
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_WAV_BYTES) return nullptr;
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(name, &spec, &data, &bytes)) return nullptr;
    std::shared_ptr<const Pcm> pcm = Convert(data, int(bytes), spec.format, spec.channels, spec.freq);
    SDL_FreeWAV(data);
    return pcm;
}

struct EffectCache {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const Pcm>> byName;  // decoded files, kept for the run
    std::shared_ptr<const Pcm> defaultSound;
};

EffectCache& Cache() {
    static EffectCache* cache = new EffectCache;
    return *cache;
}

std::shared_ptr<const Pcm> DefaultSound() {
    EffectCache& c = Cache();
    if (!c.defaultSound) {
        c.defaultSound = Convert(g_defaultSoundPcm, int(g_defaultSoundSamples * sizeof(short)), AUDIO_S16SYS, 1,
                                 g_defaultSoundRate);
    }
    return c.defaultSound;
}

// The decoded effect for name; a file that cannot be read is tried again
// next time (it may have been put there meanwhile).
std::shared_ptr<const Pcm> FindEffect(const std::string& name, bool* isDefault) {
    EffectCache& c = Cache();
    std::lock_guard<std::mutex> guard(c.lock);
    *isDefault = false;
    auto it = c.byName.find(name);
    if (it != c.byName.end()) return it->second;
    if (std::shared_ptr<const Pcm> pcm = LoadWav(name.c_str())) {
        c.byName[name] = pcm;
        return pcm;
    }
    *isDefault = true;
    return DefaultSound();
}

}  // namespace
}  // namespace audio
}  // namespace platform

// The call never waits for the sound, whatever the flags (SND_ASYNC is the
// only behaviour there is). A null name stops the effect playing. A name that
// is no readable WAV file plays the default sound, or with SND_NODEFAULT
// nothing (FALSE). Returns FALSE too when there is no audio device.
BOOL PlaySoundA(const char* name, void*, DWORD flags) {
    using namespace platform::audio;
    if (!name) {
        StopEffect();
        return TRUE;
    }
    if (!OpenDevice()) return FALSE;
    bool isDefault = false;
    std::shared_ptr<const Pcm> pcm = FindEffect(name, &isDefault);
    if (isDefault && (flags & SND_NODEFAULT)) return FALSE;
    PlayEffect(pcm, isDefault ? std::string("(default)") : std::string(name));
    return TRUE;
}
