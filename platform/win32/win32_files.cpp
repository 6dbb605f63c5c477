// Files the platform decodes, on Win32: BMP pictures through the system's
// own loader (LoadImageA + GetDIBits), WAV sounds with a small reader of
// PCM files and a linear resampler to the mixer's format.
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/host/host.h"
#include "platform/sound/mixer.h"

namespace {

uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Appends to bytes without clearing it, so the caller passes an empty vector; on a failed read it
// may hold part of the file.
bool ReadFile(const char* path, std::vector<unsigned char>* bytes)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before fclose.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The samples of a RIFF WAVE file of 8- or 16-bit PCM as signed 16-bit.
bool ReadPcmWav(const std::vector<unsigned char>& file, std::vector<int16_t>* samples, int* channels, int* rate)
{
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    int bits = 0;
    *channels = 0;
    size_t pos = 12;
    while (pos + 8 <= file.size()) {
        const unsigned char* chunk = file.data() + pos;
        const size_t size = Le32(chunk + 4);
        const size_t body = pos + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, while
        // body + size could where size_t has 32 bits.
        if (size > file.size() - body)
            return false;
        // The last field read ends 16 bytes into the body; a shorter format chunk is skipped like
        // an unknown one.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Le16(chunk + 8) != 1)  // PCM only
                return false;
            *channels = Le16(chunk + 10);
            *rate = int(Le32(chunk + 12));
            bits = Le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Data ahead of the format chunk fails here, as channels is still 0; a rate beyond the
            // range of int has turned negative and fails too.
            if (*channels < 1 || *rate < 1 || (bits != 8 && bits != 16))
                return false;
            const unsigned char* data = file.data() + body;
            const size_t count = bits == 8 ? size : size / 2;
            samples->resize(count);
            // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
            // becomes 32512.
            for (size_t i = 0; i < count; ++i)
                (*samples)[i] = bits == 8 ? int16_t((data[i] - 128) << 8) : int16_t(Le16(data + 2 * i));
            return true;
        }
        // An odd-sized chunk is followed by a padding byte: a 5-byte body at 20 puts the next
        // header at 26.
        pos = body + size + (size & 1);
    }
    return false;
}

}  // namespace

namespace host {

bool LoadBmpRgb(const char* file, int* width, int* height, std::vector<unsigned char>* rgb)
{
    if (!file)
        return false;
    HBITMAP bitmap = HBITMAP(LoadImageA(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap)
        return false;
    BITMAP info = {};
    bool ok = GetObjectW(bitmap, sizeof(info), &info) && info.bmWidth > 0 && info.bmHeight > 0;
    if (ok) {
        BITMAPINFO request = {};
        request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        request.bmiHeader.biWidth = info.bmWidth;
        request.bmiHeader.biHeight = -info.bmHeight;  // top row first
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 24;
        request.bmiHeader.biCompression = BI_RGB;
        // Rows of a DIB are padded to 4 bytes: 5 pixels take 15 bytes, so the pitch is 16. The
        // rows of rgb are packed.
        const size_t pitch = ((size_t(info.bmWidth) * 3) + 3) & ~size_t(3);
        std::vector<unsigned char> bgr(pitch * size_t(info.bmHeight));
        HDC screen = GetDC(nullptr);
        // GetDIBits converts the file's own depth to the 24 bits requested and returns the number
        // of lines copied; fewer than the height is a failure.
        ok = GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), bgr.data(), &request, DIB_RGB_COLORS) ==
             info.bmHeight;
        ReleaseDC(nullptr, screen);
        if (ok) {
            *width = info.bmWidth;
            *height = info.bmHeight;
            rgb->resize(size_t(info.bmWidth) * info.bmHeight * 3);
            for (int y = 0; y < info.bmHeight; ++y) {
                const unsigned char* in = bgr.data() + pitch * y;
                unsigned char* out = rgb->data() + size_t(info.bmWidth) * 3 * y;
                for (int x = 0; x < info.bmWidth; ++x) {
                    out[x * 3 + 0] = in[x * 3 + 2];
                    out[x * 3 + 1] = in[x * 3 + 1];
                    out[x * 3 + 2] = in[x * 3 + 0];
                }
            }
        }
    }
    DeleteObject(bitmap);
    return ok;
}

bool LoadWavForMixer(const char* file, std::vector<int16_t>* stereo)
{
    std::vector<unsigned char> bytes;
    std::vector<int16_t> samples;
    int channels = 0, rate = 0;
    if (!file || !ReadFile(file, &bytes) || !ReadPcmWav(bytes, &samples, &channels, &rate))
        return false;
    return ConvertForMixer(samples.data(), int(samples.size()), channels, rate, stereo);
}

bool ConvertForMixer(const int16_t* samples, int count, int channels, int rate, std::vector<int16_t>* stereo)
{
    using namespace platform::audio;
    // Cleared ahead of the checks, so refused input leaves stereo empty.
    stereo->clear();
    if (!samples || count <= 0 || channels < 1 || rate < 1)
        return false;
    // count is in single samples, not frames; an incomplete last frame is dropped: 7 samples of 2
    // channels make 3 frames.
    const size_t frames = size_t(count) / size_t(channels);
    if (frames == 0)
        return false;
    // Left and right: the first two channels (a mono file on both sides).
    auto at = [&](size_t frame, int side) {
        return double(samples[frame * channels + (channels > 1 ? side : 0)]);
    };
    const size_t outFrames = size_t(double(frames) * MIX_RATE / rate);
    stereo->resize(outFrames * MIX_CHANNELS);
    for (size_t i = 0; i < outFrames; ++i) {
        // t is the position in input frames. At a rate of half MIX_RATE, output frame 3 falls at
        // 1.5, midway between input frames 1 and 2.
        const double t = double(i) * rate / MIX_RATE;
        // The last input frame has no neighbour: b stays on it, the difference is 0 and its sample
        // is held.
        const size_t a = std::min(size_t(t), frames - 1), b = std::min(a + 1, frames - 1);
        const double f = t - double(a);
        for (int side = 0; side < MIX_CHANNELS; ++side)
            (*stereo)[i * MIX_CHANNELS + side] = int16_t(at(a, side) + (at(b, side) - at(a, side)) * f);
    }
    // A few frames at a rate far above MIX_RATE can round down to no output at all, which counts
    // as failure.
    return !stereo->empty();
}

}  // namespace host
