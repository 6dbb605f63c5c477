#pragma once
// The audio mixer: one output device (the back end's, host::OpenAudio),
// opened once on first use, fed from the audio callback with the current
// sound effect and the music.
//
// The audio callback runs on the device's own thread and touches nothing but
// the mixer's state, under the mixer's lock, and the music source (the
// synthesizer, which guards its own state). The program's other threads, the
// MIDI sequencers and the SoundFont loader, never call the mixer: they reach
// the synthesizer only. With no audio device (or no audio subsystem)
// OpenDevice fails once and for all, and every call here still works:
// effects are accepted and nothing sounds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace audio {

constexpr int MIX_RATE = 44100;   // frames per second
constexpr int MIX_CHANNELS = 2;   // interleaved left, right; signed 16-bit

// Interleaved stereo samples at MIX_RATE.
using Pcm = std::vector<int16_t>;

// Opens the device the first time; true while it is open.
bool OpenDevice();

// Starts an effect at its beginning, cutting off the one playing (one voice).
// The mixer keeps the samples alive while they play.
void PlayEffect(std::shared_ptr<const Pcm> pcm, const std::string& name);
void StopEffect();

struct EffectState {
    std::string name;     // empty when no effect sounds
    size_t framesLeft;
};
EffectState CurrentEffect();

// The music source fills out with frames interleaved stereo frames
// (overwriting it). Called on the audio thread under the mixer's lock.
typedef void (*MusicSource)(void* user, int16_t* out, int frames);
void SetMusicSource(MusicSource source, void* user);

// Scales everything mixed from now on: left and right from 0 (silence) to
// 0xFFFF (as mixed, the start-up value). Safe from any thread.
void SetOutputVolume(unsigned left, unsigned right);

// Mixes the next frames into out (music plus effect, saturated): what the
// audio callback does. Tests call it with the device paused.
void Render(int16_t* out, int frames);
// Pauses (true) or resumes the device's callback; for tests.
void PauseDevice(bool pause);

}  // namespace audio
}  // namespace platform
