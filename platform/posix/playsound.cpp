#include "platform/sound/playsound.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "platform/host/host.h"
#include "platform/sound/default_sound.h"
#include "platform/sound/mixer.h"

namespace platform {
namespace audio {
namespace {

constexpr long MAX_WAV_BYTES = 16L << 20;  // larger files are not effects

// Samples converted by the back end; null when that gives nothing.
std::shared_ptr<const Pcm> Converted(bool ok, Pcm&& pcm) {
    if (!ok || pcm.empty()) return nullptr;
    return std::make_shared<const Pcm>(std::move(pcm));
}

// Which file a name leads to now, and its version (the current directory
// may change between calls).
struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    struct timespec modified;
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

// False when name is no regular file of an effect's size.

bool StampOf(const char* name, FileStamp* stamp) {
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_WAV_BYTES) return false;
    *stamp = FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return true;
}

std::shared_ptr<const Pcm> LoadWav(const char* name) {
    Pcm pcm;
    const bool ok = host::LoadWavForMixer(name, &pcm);
    return Converted(ok, std::move(pcm));
}

struct CachedEffect {
    FileStamp stamp;
    std::shared_ptr<const Pcm> pcm;
};

struct EffectCache {
    std::mutex lock;
    std::map<std::string, CachedEffect> byName;  // decoded files, as they were when read
    std::shared_ptr<const Pcm> defaultSound;
};

EffectCache& Cache() {
    static EffectCache* cache = new EffectCache;
    return *cache;
}

std::shared_ptr<const Pcm> DefaultSound() {
    EffectCache& c = Cache();
    if (!c.defaultSound) {
        Pcm pcm;
        const bool ok = host::ConvertForMixer(g_defaultSoundPcm, g_defaultSoundSamples, 1, g_defaultSoundRate, &pcm);
        c.defaultSound = Converted(ok, std::move(pcm));
    }
    return c.defaultSound;
}

// The decoded effect for name, looked up afresh at every call as the system
// does: a file removed since it was last played gives the default sound, a
// file replaced is read again, and one that cannot be read is tried again
// next time (it may have been put there meanwhile). Decoded files are kept
// while they stay the same on disk.
std::shared_ptr<const Pcm> FindEffect(const std::string& name, bool* isDefault) {
    EffectCache& c = Cache();
    std::lock_guard<std::mutex> guard(c.lock);
    *isDefault = false;
    FileStamp stamp;
    if (StampOf(name.c_str(), &stamp)) {
        auto it = c.byName.find(name);
        if (it != c.byName.end() && it->second.stamp == stamp) return it->second.pcm;
        if (std::shared_ptr<const Pcm> pcm = LoadWav(name.c_str())) {
            c.byName[name] = CachedEffect{stamp, pcm};
            return pcm;
        }
    }
    c.byName.erase(name);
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
BOOL PlaySoundA(LPCSTR name, HMODULE, DWORD flags) {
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
