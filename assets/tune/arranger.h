// Turns the score into performed parts: the written melody, and the
// accompaniment, strings and bass derived from the chord symbols with
// voice leading that moves each voice as little as it can while avoiding
// parallel fifths and octaves and resolving sevenths downwards.
#pragma once

#include <string>
#include <vector>

#include "assets/tune/score.h"

namespace tune {

struct Note {
    int tick = 0;    // absolute start, ticks
    int length = 0;  // ticks, > 0
    int pitch = 0;   // 0..127
    int velocity = 0;  // 1..127
};

struct Part {
    std::string name;
    int channel = 0;
    int program = 0;  // General MIDI program, 0-based
    int volume = 100; // controller 7
    int pan = 64;     // controller 10
    std::vector<Note> notes;
};

struct TempoChange {
    int tick = 0;
    int microsPerQuarter = 500000;
};

struct Arrangement {
    std::vector<Part> parts;  // melody, accompaniment, strings, bass
    std::vector<TempoChange> tempo;
    int endTick = 0;          // end of the last bar
};

Arrangement Arrange(const Score& score);

// Upper voices for one chord, as MIDI notes from low to high. The choice
// depends on the previous voicing (empty for the first chord) and the bass.
struct VoicingRules {
    int low = 0, high = 127;  // allowed range, inclusive
    int voices = 3;
    int maxSpan = 12;         // lowest to highest voice
    int center = 60;          // preferred middle of the voicing
    bool allowUnison = false; // two voices may meet on one note (sounded once)
};
std::vector<int> ChooseVoicing(const Chord& chord, const std::vector<int>& previous,
                               const Chord* previousChord, int previousBass, int bass,
                               const VoicingRules& rules);

}  // namespace tune
