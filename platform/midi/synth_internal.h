#pragma once
// Shared between the MIDI output (the back end's own, with these functions:
// platform/sdl/sdl_midi_out.cpp), the sequencer and the MIDI_KB control.
#include <cstdint>
#include <vector>

namespace platform {
namespace midi {

struct PlayedNote;

// Starts loading the SoundFont on a background thread, once; later calls do
// nothing. Cheap: the caller never waits for the load.
void StartSoundFontLoad();
// True from StartSoundFontLoad until the synthesizer is ready or has failed.
// Notes sent meanwhile are lost; channel settings are kept.
bool IsSoundFontLoading();

// The notes a connected tune plays (see NotesPlayed), told to the output
// before it is first opened: the synthesizer then loads only what sounds
// them (the SoundFont's every preset, with the zones and samples of those
// notes alone), as long as every note it is told of before that first open
// is all it is asked to play; notes told later that it does not hold have
// the whole SoundFont loaded beside, for the programs chosen after it.
// Nothing is told of: the whole SoundFont.
void ExpectNotes(const std::vector<PlayedNote>& notes);

// The calling thread's CPU time in nanoseconds.
uint64_t ThreadCpuNs();
// Adds to the sequencer threads' CPU time (see music_cpu.h).
void AddSequencerCpuNs(uint64_t ns);

}  // namespace midi
}  // namespace platform
