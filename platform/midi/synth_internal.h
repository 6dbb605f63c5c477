#pragma once
// Shared between the MIDI output (the back end's own, with these functions:
// platform/sdl/sdl_midi_out.cpp), the sequencer and the MIDI_KB control.
#include <cstdint>

namespace platform {
namespace midi {

// Starts loading the SoundFont on a background thread, once; later calls do
// nothing. Cheap: the caller never waits for the load.
void StartSoundFontLoad();
// True from StartSoundFontLoad until the synthesizer is ready or has failed.
// Notes sent meanwhile are lost; channel settings are kept.
bool IsSoundFontLoading();

// The calling thread's CPU time in nanoseconds.
uint64_t ThreadCpuNs();
// Adds to the sequencer threads' CPU time (see music_cpu.h).
void AddSequencerCpuNs(uint64_t ns);

}  // namespace midi
}  // namespace platform
