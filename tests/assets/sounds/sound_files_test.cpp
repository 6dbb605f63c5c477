// The generated sound effects are playable 16-bit PCM WAV files of the
// intended length, loud but unclipped, click-free at both ends, and the
// generator reproduces them byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sound/default_sound.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened yields an empty vector rather than an error, so callers notice a
// missing file through their own checks on the size or contents.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Little-endian read without bounds checks: the caller must know that four bytes exist at this
// offset. The top byte is widened to unsigned first, because a value of 0x80 or more shifted by 24
// would not fit a signed int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;  // interleaved
};

// Walks the RIFF chunks; fails the test on anything but 16-bit PCM.
Wav ParseWav(const std::vector<uint8_t>& b) {
    // The expectations below are non-fatal, so parsing goes on after a mismatch and returns
    // whatever was gathered. Input under 12 bytes returns zero channels, which the caller's
    // assertion then rejects.
    Wav wav;
    EXPECT_GE(b.size(), 44u);
    if (b.size() < 12) return wav;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    // The RIFF size field leaves out its own four bytes and the four-byte id before it, hence the
    // 8.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    bool haveFmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // This check must come before the sample loop, which indexes the body without further
        // bounds checks.
        if (body + size > b.size()) {
            ADD_FAILURE() << "chunk " << id << " runs past the end";
            break;
        }
        if (id == "fmt ") {
            haveFmt = true;
            EXPECT_EQ(U16(b, body), 1) << "not PCM";
            wav.channels = U16(b, body + 2);
            wav.rate = static_cast<int>(U32(b, body + 4));
            EXPECT_EQ(U16(b, body + 12), 2 * wav.channels) << "block align";
            // The byte rate is frames per second times bytes per frame: 22050 Hz mono gives 44100.
            EXPECT_EQ(U32(b, body + 8), static_cast<uint32_t>(wav.rate * 2 * wav.channels));
            EXPECT_EQ(U16(b, body + 14), 16) << "bits per sample";
        } else if (id == "data") {
            EXPECT_TRUE(haveFmt) << "data before fmt";
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(U16(b, body + i)));
        }
        // RIFF pads chunks to an even length without counting the pad byte, so a chunk of size 5
        // advances by 6 past its header.
        at = body + size + (size & 1);
    }
    return wav;
}

// Scans the half-open range [from, to), cut off at the end of the samples; an empty range gives 0.
// Widening to int matters because the magnitude of -32768 does not fit in 16 bits.
int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(int{s[i]}));
    return peak;
}

struct Effect {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

const Effect kEffects[] = {
    {"eat.wav", 0.15, 0.30},
    {"death.wav", 0.8, 1.3},
    {"over.wav", 1.6, 2.5},
};

// Peak around -3 dBFS: well above silence, below full scale.
const int kPeakFloor = 16384;    // -6 dBFS
const int kPeakCeiling = 30000;  // about -0.8 dBFS
// The first and last sample frames must be silence, or the sound clicks.
const int kEdgeLimit = 64;

TEST(SoundFiles, EffectsAreLoudUnclippedPcmOfTheIntendedLength) {
    for (const Effect& e : kEffects) {
        SCOPED_TRACE(e.file);
        const Wav wav = ParseWav(ReadBytes(fs::path(GAME_DIR) / e.file));
        ASSERT_TRUE(wav.channels == 1 || wav.channels == 2);
        ASSERT_TRUE(wav.rate == 22050 || wav.rate == 44100);
        // Samples are interleaved, so 44100 stereo samples are 22050 frames. The assertions above
        // keep both divisors from being zero.
        const size_t frames = wav.samples.size() / wav.channels;
        const double seconds = static_cast<double>(frames) / wav.rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        const int peak = Peak(wav.samples, 0, wav.samples.size());
        EXPECT_GE(peak, kPeakFloor);
        EXPECT_LE(peak, kPeakCeiling);
        // One frame holds one sample per channel, so the edge checks cover both sides of a stereo
        // file.
        const size_t edge = static_cast<size_t>(wav.channels);
        EXPECT_LE(Peak(wav.samples, 0, edge), kEdgeLimit) << "start clicks";
        EXPECT_LE(Peak(wav.samples, wav.samples.size() - edge, wav.samples.size()), kEdgeLimit)
            << "end clicks";
    }
}

TEST(SoundFiles, DefaultSoundIsAShortAudibleDingWithSilentEnds) {
    ASSERT_GT(g_defaultSoundRate, 0);
    const double seconds = static_cast<double>(g_defaultSoundSamples) / g_defaultSoundRate;
    EXPECT_GE(seconds, 0.1);
    EXPECT_LE(seconds, 0.4);
    const std::vector<int16_t> pcm(g_defaultSoundPcm, g_defaultSoundPcm + g_defaultSoundSamples);
    const int peak = Peak(pcm, 0, pcm.size());
    // A quarter of full scale, half the floor the effects must reach.
    EXPECT_GE(peak, 8192);
    EXPECT_LE(peak, kPeakCeiling);
    const size_t edge = 1;
    EXPECT_LE(Peak(pcm, 0, edge), kEdgeLimit);
    EXPECT_LE(Peak(pcm, pcm.size() - edge, pcm.size()), kEdgeLimit);
}

TEST(SoundFiles, GeneratorRepeatsItselfByteForByte) {
    const fs::path root = fs::temp_directory_path() / ("glz_sounds_" + std::to_string(::getpid()));
    const fs::path runs[] = {root / "a", root / "b"};
    for (const fs::path& dir : runs) {
        fs::create_directories(dir);
        // The generator takes two output directories; passing the same one twice puts the WAV
        // files and default_sound.cpp side by side for the comparison below.
        const std::string cmd = std::string("\"") + SOUND_GENERATOR + "\" \"" + dir.string() +
                                "\" \"" + dir.string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    for (const char* name : {"eat.wav", "death.wav", "over.wav", "default_sound.cpp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> first = ReadBytes(runs[0] / name);
        // Without this, a file missing from both runs would compare as two equal empty vectors.
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first, ReadBytes(runs[1] / name));
    }
    // The fresh output must also match the files in the game folder, so a generator change has to
    // come with regenerated sounds.
    for (const Effect& e : kEffects)
        EXPECT_EQ(ReadBytes(runs[0] / e.file), ReadBytes(fs::path(GAME_DIR) / e.file)) << e.file;
    fs::remove_all(root);
}

}  // namespace
