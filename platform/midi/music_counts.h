#pragma once
// What the music has done since start-up, for long runs' checks: how many
// times a tune was started, how many notes were sent to a MIDI output, and
// how many of them did not sound (refused by the output, or sent while its
// SoundFont was loading).
//
// With the environment variable GLIMMAZE_MUSIC_COUNTS naming a file, the
// process writes one line there as it ends:
//   tunes N notes N lost N
#include <cstdint>

namespace platform {

struct MusicCounts {
    uint64_t tunesStarted;
    uint64_t notesSent;  // note-ons with a velocity
    uint64_t notesLost;
};

MusicCounts GetMusicCounts();

}  // namespace platform
