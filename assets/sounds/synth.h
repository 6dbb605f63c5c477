// Small deterministic synthesis kit for the sound effects: a seeded noise
// source, a one-pole filter pair, envelopes, level normalisation and a
// 16-bit PCM WAV writer. Everything works on mono float buffers in -1..1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

using Buffer = std::vector<double>;

// xorshift32; the same seed always gives the same sequence.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    // Uniform value in -1..1.
    double Next();

private:
    uint32_t m_state;
};

// One-pole low-pass; cutoff in Hz, rate in samples per second.
class LowPass {
public:
    LowPass(double cutoffHz, double rate);
    double Process(double x);
    void SetCutoff(double cutoffHz);

private:
    double m_rate;
    double m_a = 0.0;
    double m_y = 0.0;
};

// Attack/decay envelope: raised-cosine rise over attackSec, then exp(-t / decaySec).
double AttackDecay(double t, double attackSec, double decaySec);

// Multiplies the first and last fadeSec of the buffer by a raised-cosine ramp,
// so the sound starts and ends at exactly zero.
void FadeEnds(Buffer& buf, double rate, double fadeInSec, double fadeOutSec);

// Removes any DC offset with a gentle high-pass (about 20 Hz).
void RemoveDc(Buffer& buf, double rate);

// Scales the buffer so its largest magnitude equals peak (0..1). A silent
// buffer is left as it is.
void Normalize(Buffer& buf, double peak);

// Rounds to 16-bit samples, saturating at the 16-bit limits.
std::vector<int16_t> ToPcm16(const Buffer& buf);

// The canonical 44-byte-header RIFF/WAVE file: PCM, 16 bits, one channel.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int rate);

// Writes bytes to path; false when the file cannot be written.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace sfx
