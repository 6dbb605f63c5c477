#pragma once
// A SoundFont cut down to the notes a tune plays (see Sf2Subset), loaded into
// a FluidSynth synthesizer through file callbacks: the cut-down file is
// never written out, its sample data is read from the original file.
#include <fluidsynth.h>

#include <string>
#include <vector>

#include "platform/midi/sf2_subset.h"

namespace platform {
namespace midi {

// Gives synth (made with settings) the file callbacks that serve cut-down
// SoundFonts, and plain files as they are. Once per synthesizer, before its
// first load; false when FluidSynth refuses (it then reads files itself).
bool AddCutDownLoader(fluid_synth_t* synth, fluid_settings_t* settings);

// Loads into synth (given the loader above) the SoundFont at path cut down to
// notes; its id, or FLUID_FAILED when the file cannot be cut down or loaded
// so (nothing is loaded then). Every preset of the file is there, each with
// the zones and samples of those notes alone; its samples are read from path
// whenever the synthesizer loads them, from any thread.
int LoadCutDownSoundFont(fluid_synth_t* synth, const std::string& path, const std::vector<PlayedNote>& notes);

}  // namespace midi
}  // namespace platform
