// The tune's score as written in the text file: bars of chord symbols, a
// melody line and performance words. See sonata_a1.txt for the notation.
#pragma once

#include <string>
#include <vector>

namespace tune {

// A chord: pitch classes (0 = C) listed from the root up, and the bass.
struct Chord {
    int root = 0;
    int bass = 0;                // pitch class the bass plays
    std::vector<int> intervals;  // semitones above the root, first 0
    bool rest = false;           // "r": no harmony, the accompaniment is silent
    std::string name;            // as written, for messages and listings
};

struct ChordSpan {
    Chord chord;
    int start = 0;   // ticks from the bar's start
    int length = 0;  // ticks
};

struct MelodyNote {
    int pitch = -1;   // MIDI note number; -1 for a rest
    int start = 0;    // ticks from the bar's start
    int length = 0;   // ticks
    bool tie = false; // "~": lengthens the previous note instead of striking
};

enum class Texture { Alberti, Drum, Block, Sustain, None };

struct Bar {
    std::vector<ChordSpan> chords;
    std::vector<MelodyNote> melody;
    int level = 0;          // dynamic level (MIDI velocity scale) at the bar's start
    bool ramp = false;      // "cresc"/"dim": the level moves to the next bar's
    bool ritardando = false;
    Texture texture = Texture::Alberti;
    bool pad = false;       // strings hold the harmony
    int line = 0;           // source line, for messages
};

struct Score {
    int tempoBpm = 120;
    int beatsPerBar = 4;
    int keySharps = 0;
    std::vector<Bar> bars;
};

const int TICKS_PER_QUARTER = 480;

// Parses the score text. On an error returns false and sets error to a
// message naming the line.
bool ParseScore(const std::string& text, Score& score, std::string& error);

}  // namespace tune
