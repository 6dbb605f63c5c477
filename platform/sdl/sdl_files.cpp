// Files the platform decodes, with SDL: BMP pictures and WAV sounds.
#include <SDL.h>

#include <cstring>

#include "platform/host/host.h"
#include "platform/sound/mixer.h"

namespace {

// Converts any PCM layout SDL understands to the mixer's format; false when
// that gives nothing.
bool Convert(const void* data, int bytes, SDL_AudioFormat format, int channels, int rate, std::vector<int16_t>* out)
{
    using namespace platform::audio;
    out->clear();
    SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_S16SYS, MIX_CHANNELS, MIX_RATE);
    if (!stream)
        return false;
    // The stream holds back some input for resampling; without the flush the end of the sound
    // would be missing.
    if (SDL_AudioStreamPut(stream, data, bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        out->resize(size_t(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(stream, out->data(), int(out->size() * sizeof(int16_t)));
        // Cuts the buffer to what was really read. An error (-1) leaves it empty, which the return
        // value reports as failure.
        out->resize(got > 0 ? size_t(got) / sizeof(int16_t) : 0);
    }
    SDL_FreeAudioStream(stream);
    return !out->empty();
}

}  // namespace

namespace host {

bool LoadBmpRgb(const char* file, int* width, int* height, std::vector<unsigned char>* rgb)
{
    SDL_Surface* loaded = SDL_LoadBMP(file);
    if (!loaded)
        return false;
    // Whatever the file's depth or palette, the result has three bytes per pixel in the order red,
    // green, blue.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!converted)
        return false;
    bool ok = false;
    if (SDL_LockSurface(converted) == 0) {
        const size_t rowBytes = (size_t)converted->w * 3;
        rgb->resize(rowBytes * converted->h);
        const unsigned char* pixels = static_cast<const unsigned char*>(converted->pixels);
        // Surface rows may be padded, so they are copied one by one to pack them: a 5-pixel row
        // has 15 bytes, but its pitch may be 16.
        for (int y = 0; y < converted->h; ++y)
            std::memcpy(rgb->data() + rowBytes * y, pixels + (size_t)converted->pitch * y, rowBytes);
        *width = converted->w;
        *height = converted->h;
        ok = true;
        SDL_UnlockSurface(converted);
    }
    SDL_FreeSurface(converted);
    return ok;
}

bool DecodeWavForMixer(const void* file, size_t size, int minRate, int maxRate, size_t maxBytes,
                       std::vector<int16_t>* stereo)
{
    using namespace platform::audio;
    stereo->clear();
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // The 1 makes SDL close the memory reader itself, on failure too.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file, int(size)), 1, &spec, &data, &bytes))
        return false;
    // One frame holds a sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * size_t(spec.channels);
    bool ok = false;
    // Works out the converted size before any conversion, so an oversized sound is refused without
    // allocating its output. At half of MIX_RATE, 1000 input frames count as 2000 output frames.
    // Using double avoids integer overflow and truncation.
    if (frameBytes != 0 && spec.freq >= minRate && spec.freq <= maxRate &&
        double(bytes) / double(frameBytes) * (double(MIX_RATE) / spec.freq) * MIX_CHANNELS * sizeof(int16_t) <=
            double(maxBytes))
        ok = Convert(data, int(bytes), spec.format, spec.channels, spec.freq, stereo);
    SDL_FreeWAV(data);
    return ok;
}

bool ConvertForMixer(const int16_t* samples, int count, int channels, int rate, std::vector<int16_t>* stereo)
{
    // count is the number of single samples, not frames: a stereo pair counts as 2.
    return Convert(samples, int(count * sizeof(int16_t)), AUDIO_S16SYS, channels, rate, stereo);
}

}  // namespace host
