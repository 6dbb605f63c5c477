#pragma once
// The music's processor cost, for the simulator's benchmark: CPU time spent
// by the threads that make the music, each measured with the thread's own
// CPU clock and added up since start-up.
#include <cstdint>

namespace platform {

struct MusicCpuTime {
    uint64_t synthesizerNs;  // rendering the synthesizer's samples (audio callback)
    uint64_t sequencerNs;    // sequencer threads timing and sending events
    uint64_t soundFontNs;    // loading the SoundFont (once, in the background)
    uint64_t notesLost;      // notes sent while the SoundFont was loading (none sound)
};

MusicCpuTime GetMusicCpuTime();

}  // namespace platform
