/*
 * Computes four short sounds sample by sample. A recipe takes a silent buffer, writes its layers
 * into it, then passes it through one shared finishing step that settles the ends and the
 * loudness. Times are in seconds, and sample i sits at i / rate. Tones whose pitch moves add up a
 * phase from sample to sample, so a change of frequency causes no jump in the wave.
 */
#include "assets/sounds/effects.h"

#include <cmath>
#include <cstddef>

namespace sfx {

namespace {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 2.0 * kPi;
const double kPeakMinus3dB = 0.70794578;  // 10^(-3/20)
const double kPeakMinus6dB = 0.50118723;  // 10^(-6/20)

Buffer Silence(double seconds, int rate) {
    return Buffer(static_cast<size_t>(std::lround(seconds * rate)), 0.0);
}

// The order matters. The DC filter alters the samples at both ends, so the fades come after it,
// and the peak is measured last, on the samples as they will be returned.
void Finish(Buffer& buf, int rate, double fadeIn, double fadeOut, double peak) {
    RemoveDc(buf, rate);
    FadeEnds(buf, rate, fadeIn, fadeOut);
    Normalize(buf, peak);
}

// Adds noise, brightened by subtracting its low-passed part, in a short burst.
void AddCrunch(Buffer& buf, int rate, Noise& noise, double start, double decay, double gain) {
    LowPass body(1800.0, rate);
    LowPass top(9000.0, rate);
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / rate - start;
        const double n = noise.Next();
        // Noise well below 1800 Hz passes both filters and largely cancels, which leaves roughly
        // 1.8 to 9 kHz. Noise is drawn before start too, where the envelope is 0, so one call uses
        // up buf.size() values.
        const double band = top.Process(n) - body.Process(n);
        buf[i] += gain * band * AttackDecay(t, 0.0015, decay);
    }
}

// Adds a sine "pop" whose pitch glides from f0 to f1 over glideSec.
void AddPop(Buffer& buf, int rate, double start, double f0, double f1, double glideSec,
            double decay, double gain) {
    double phase = 0.0;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / rate - start;
        if (t < 0.0) continue;
        const double k = std::fmin(t / glideSec, 1.0);
        // The glide is even in musical pitch, not in Hz: from 520 to 1250 Hz the halfway value is
        // sqrt(520 * 1250), about 806 Hz. Both frequencies must be above zero.
        const double f = f0 * std::pow(f1 / f0, k);
        phase += kTwoPi * f / rate;
        const double tone = std::sin(phase) + 0.3 * std::sin(2.0 * phase);
        buf[i] += gain * tone * AttackDecay(t, 0.002, decay);
    }
}

struct SoftNote {
    double freq;
    double start;
    double length;
    double gain;
    double vibratoFrom;  // seconds into the note when vibrato begins; < 0: none
};

// A soft tone: sine with weak 2nd and 3rd partials, slow attack, a gentle
// decay and a raised-cosine release over the note's last 120 ms.
void AddSoftNote(Buffer& buf, int rate, const SoftNote& note) {
    const double release = 0.12;
    double phase = 0.0;
    const size_t first = static_cast<size_t>(note.start * rate);
    const size_t count = static_cast<size_t>(note.length * rate);
    for (size_t j = 0; j < count && first + j < buf.size(); ++j) {
        const double t = static_cast<double>(j) / rate;
        double f = note.freq;
        if (note.vibratoFrom >= 0.0 && t > note.vibratoFrom) {
            // The vibrato swells from nothing to 0.4 % over 0.3 s; at 440 Hz that is at most 1.76
            // Hz either way.
            const double depth = std::fmin((t - note.vibratoFrom) / 0.3, 1.0) * 0.004;
            f *= 1.0 + depth * std::sin(kTwoPi * 5.0 * t);
        }
        phase += kTwoPi * f / rate;
        double env = AttackDecay(t, 0.025, 1.4);
        const double left = note.length - t;
        if (left < release) env *= 0.5 - 0.5 * std::cos(kPi * left / release);
        const double tone = std::sin(phase) + 0.22 * std::sin(2.0 * phase) +
                            0.07 * std::sin(3.0 * phase);
        buf[first + j] += note.gain * env * tone;
    }
}

}  // namespace

Buffer MakeEat() {
    const int rate = EFFECT_RATE;
    Buffer buf = Silence(0.22, rate);
    Noise noise(0x5EEDu);
    AddCrunch(buf, rate, noise, 0.000, 0.010, 0.9);
    // Continues the noise sequence where the first crunch stopped, so reordering the two calls
    // changes the sound.
    AddCrunch(buf, rate, noise, 0.028, 0.008, 0.5);
    AddPop(buf, rate, 0.004, 520.0, 1250.0, 0.040, 0.032, 0.8);
    AddPop(buf, rate, 0.055, 1568.0, 2093.0, 0.015, 0.025, 0.35);
    Finish(buf, rate, 0.002, 0.030, kPeakMinus3dB);
    return buf;
}

Buffer MakeDeath() {
    const int rate = EFFECT_RATE;
    const double length = 1.0;
    Buffer buf = Silence(length, rate);
    double phase = 0.0;
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Exponential fall from 880 Hz to 110 Hz with a widening wobble.
        double f = 880.0 * std::pow(110.0 / 880.0, t / 0.95);
        f *= 1.0 + 0.035 * t * std::sin(kTwoPi * 7.0 * t);
        phase += kTwoPi * f / rate;
        double tone = 0.0;
        for (int k = 1; k <= 6; ++k)
            tone += std::sin(k * phase) / k * std::exp(-0.35 * (k - 1));
        // Needs the phase to run on unwrapped: reducing it modulo kTwoPi would flip the sign of
        // this half-speed sine at each odd wrap.
        tone += 0.4 * std::sin(0.5 * phase);  // a soft sub-octave for body
        const double env = AttackDecay(t, 0.012, 0.7);
        buf[i] = env * tone;
    }
    Finish(buf, rate, 0.003, 0.150, kPeakMinus3dB);
    return buf;
}

Buffer MakeGameOver() {
    const int rate = EFFECT_RATE;
    Buffer buf = Silence(2.0, rate);
    // The first notes start 0.34 s apart but last 0.36 s, so they overlap by 20 ms. The last four
    // all end at 1.98 s, inside the 2 s buffer.
    const SoftNote phrase[] = {
        {659.26, 0.00, 0.36, 0.60, -1.0},  // E5
        {523.25, 0.34, 0.36, 0.60, -1.0},  // C5
        {493.88, 0.68, 0.36, 0.60, -1.0},  // B4
        {440.00, 1.02, 0.96, 0.70, 0.30},  // A4, held with vibrato
        {220.00, 1.02, 0.96, 0.22, -1.0},  // A3  } a quiet A-minor chord
        {261.63, 1.04, 0.94, 0.18, -1.0},  // C4  } under the last note
        {329.63, 1.06, 0.92, 0.16, -1.0},  // E4  }
    };
    for (const SoftNote& note : phrase) AddSoftNote(buf, rate, note);
    Finish(buf, rate, 0.005, 0.150, kPeakMinus3dB);
    return buf;
}

Buffer MakeDing() {
    const int rate = DEFAULT_RATE;
    Buffer buf = Silence(0.2, rate);
    struct Partial {
        double ratio, gain, decay;
    };
    // The highest partial, 5.40 * 1318.51 or about 7120 Hz, must stay below half of DEFAULT_RATE
    // (11025 Hz), or it would alias.
    const Partial partials[] = {{1.0, 1.0, 0.070}, {2.76, 0.20, 0.030}, {5.40, 0.06, 0.015}};
    const double base = 1318.51;  // E6
    for (size_t i = 0; i < buf.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        for (const Partial& p : partials)
            buf[i] += p.gain * std::sin(kTwoPi * base * p.ratio * t) * AttackDecay(t, 0.003, p.decay);
    }
    Finish(buf, rate, 0.002, 0.030, kPeakMinus6dB);
    return buf;
}

}  // namespace sfx
