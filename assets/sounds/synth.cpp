/*
 * Supplies the building blocks that turn numbers into a sound file. Noise, filter and envelope
 * produce single samples, the buffer functions then reshape a whole sound in place, and the last
 * three steps go from doubles to 16-bit samples to WAV bytes to disk. The noise and filter objects
 * carry state between calls, so the order of calls affects the result.
 */
#include "assets/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sfx {

namespace {
const double kPi = 3.14159265358979323846;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first, as WAV requires, whatever the host's byte order: 0x12345678 becomes 78 56
    // 34 12.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
}  // namespace

double Noise::Next() {
    // These shifts map zero only to zero, so a nonzero seed keeps the state nonzero.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<double>(m_state) / 2147483647.5 - 1.0;
}

LowPass::LowPass(double cutoffHz, double rate) : m_rate(rate) { SetCutoff(cutoffHz); }

void LowPass::SetCutoff(double cutoffHz) {
    // Leaves m_y alone, so the cutoff can change in mid-signal without a jump. For 1800 Hz at
    // 44100, m_a is about 0.226.
    m_a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / m_rate);
}

double LowPass::Process(double x) {
    m_y += m_a * (x - m_y);
    return m_y;
}

double AttackDecay(double t, double attackSec, double decaySec) {
    if (t < 0.0) return 0.0;
    if (t < attackSec) return 0.5 - 0.5 * std::cos(kPi * t / attackSec);
    // Decay is timed from the end of the attack, where both branches give 1. An attack of 0 comes
    // straight here and avoids the division.
    return std::exp(-(t - attackSec) / decaySec);
}

void FadeEnds(Buffer& buf, double rate, double fadeInSec, double fadeOutSec) {
    const size_t n = buf.size();
    const size_t in = std::min(n, static_cast<size_t>(fadeInSec * rate));
    const size_t out = std::min(n, static_cast<size_t>(fadeOutSec * rate));
    for (size_t i = 0; i < in; ++i)
        buf[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in);
    for (size_t i = 0; i < out; ++i)
        buf[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out);
}

void RemoveDc(Buffer& buf, double rate) {
    const double r = std::exp(-2.0 * kPi * 20.0 / rate);
    double prevX = 0.0, prevY = 0.0;
    for (double& s : buf) {
        // A constant input makes s - prevX zero, so its output shrinks by the factor r per sample.
        const double y = s - prevX + r * prevY;
        prevX = s;
        prevY = y;
        s = y;
    }
}

void Normalize(Buffer& buf, double peak) {
    double top = 0.0;
    for (double s : buf) top = std::max(top, std::fabs(s));
    if (top <= 0.0) return;
    for (double& s : buf) s *= peak / top;
}

std::vector<int16_t> ToPcm16(const Buffer& buf) {
    std::vector<int16_t> pcm;
    pcm.reserve(buf.size());
    for (double s : buf) {
        // The product with 1.0 gives clamp three doubles; clamping must precede the cast, which
        // cannot hold larger values.
        const double v = std::clamp(std::lround(s * 32767.0) * 1.0, -32768.0, 32767.0);
        pcm.push_back(static_cast<int16_t>(v));
    }
    return pcm;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows the first 8 bytes: 100 samples give 200 data bytes and 236 here.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);                              // PCM
    PutU16(out, 1);                              // mono
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, static_cast<uint32_t>(rate) * 2);  // bytes per second
    PutU16(out, 2);                              // block align
    PutU16(out, 16);                             // bits per sample
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : pcm) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it can also report
    // errors from buffered data.
    return std::fclose(f) == 0 && ok;
}

}  // namespace sfx
