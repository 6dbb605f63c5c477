#include "platform/sound/playsound.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/host/host.h"
#include "platform/sound/default_sound.h"
#include "platform/sound/mixer.h"

namespace platform {
namespace audio {
namespace {

constexpr long MAX_WAV_BYTES = 4L << 20;     // larger files are not effects (23 s of CD sound)
constexpr size_t MAX_PCM_BYTES = 16u << 20;  // nor are sounds longer than 95 s once converted
constexpr int MIN_RATE = 1000, MAX_RATE = 384000;  // frames per second of a playable file
// (Rates far from audio ones would make the resampler take hundreds of megabytes.)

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

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A "data" chunk that claims more bytes than the file holds is cut to what
// is there (the decoder would allocate what it claims, gigabytes for a tiny file).
void ClampDataChunk(std::vector<uint8_t>& file) {
    size_t at = 12;  // after "RIFF", the size and "WAVE"
    while (at + 8 <= file.size()) {
        const size_t room = file.size() - at - 8;
        const uint32_t length = Le32(&file[at + 4]);
        if (std::memcmp(&file[at], "data", 4) == 0) {
            if (length > room)
                for (int i = 0; i < 4; ++i) file[at + 4 + i] = uint8_t(room >> (8 * i));
            return;
        }
        if (length > room) return;
        at += 8 + length + (length & 1);
    }
}

// The whole file, at most MAX_WAV_BYTES of it, read a piece at a time: an
// effect of a few kilobytes costs a few kilobytes, not the largest size.
bool ReadFile(const char* name, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name, "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t piece[64 * 1024];
    while (bytes.size() < (size_t)MAX_WAV_BYTES) {
        const size_t got = std::fread(piece, 1, std::min(sizeof piece, (size_t)MAX_WAV_BYTES - bytes.size()), f);
        if (got == 0) break;
        bytes.insert(bytes.end(), piece, piece + got);
    }
    std::fclose(f);
    return !bytes.empty();
}

std::shared_ptr<const Pcm> LoadWav(const char* name) {
    std::vector<uint8_t> file;
    if (!ReadFile(name, file)) return nullptr;
    ClampDataChunk(file);
    Pcm pcm;
    const bool ok = host::DecodeWavForMixer(file.data(), file.size(), MIN_RATE, MAX_RATE, MAX_PCM_BYTES, &pcm);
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
