#pragma once
// A cut-down SoundFont 2 for one known tune.
//
// FluidSynth keeps every preset's zones of a SoundFont in memory and loads a
// preset's samples whole on a program change. Sf2Subset lays out, from a
// SoundFont file and the notes a tune plays, a file that holds every preset
// header of the original but only the zones, instruments and samples those
// notes can sound, so that the synthesizer's output for them is the same.
// The cut-down file is never written out: Read serves it piece by piece, its
// sample data straight from the original file.
//
// The file is hostile input: every size and index is checked against the
// file's real size and its own tables; what this cannot cut down safely is
// refused, and the caller then plays the whole file.
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <vector>

#include "platform/midi/smf.h"

namespace platform {
namespace midi {

// A note a tune plays: the kind of channel it is played on, the program
// selected there at the time, its key and its velocity.
struct PlayedNote {
    bool drum;         // played on the General MIDI drum channel (10, index 9)
    uint8_t program;   // 0..127, the channel's last program change (0 before any)
    uint8_t key;       // 0..127
    uint8_t velocity;  // 1..127 (a note-on of velocity 0 is a note-off, not a note)
};

inline bool operator<(const PlayedNote& a, const PlayedNote& b) {
    return std::tie(a.drum, a.program, a.key, a.velocity) < std::tie(b.drum, b.program, b.key, b.velocity);
}
inline bool operator==(const PlayedNote& a, const PlayedNote& b) {
    return std::tie(a.drum, a.program, a.key, a.velocity) == std::tie(b.drum, b.program, b.key, b.velocity);
}

// Every distinct note (drum, program, key, velocity) that song's note-ons play, replaying
// its program changes per channel in event order. Sorted and without repeats.
// Bank selects are not followed: Build lets a melodic note reach every bank.
std::vector<PlayedNote> NotesPlayed(const MidiSong& song);

class Sf2Subset {
public:
    // Reads the SoundFont in file (open for binary reading; its position is
    // not relied on) and lays out the cut-down file for notes. False, keeping
    // nothing, when the file is not a SoundFont 2 this can cut down safely
    // (damaged, 24-bit samples (an sm24 chunk), compressed samples (SF3), a kept sample
    // in ROM, an index out of range, ...): the caller then plays the whole file.
    //
    // A melodic note of program p reaches the presets numbered p in every bank
    // but 128, and 0:0 when there is no 0:p; a drum note of program p reaches
    // 128:p, or 128:0 when there is no 128:p (the synthesizer's fallbacks for a
    // missing preset). A reached preset keeps its
    // global zone and the zones whose key and velocity ranges hold one of its
    // notes; an instrument those zones use keeps likewise the zones that one
    // of those notes falls in; and a sample is kept when a kept instrument
    // zone uses it.
    bool Build(std::FILE* file, const std::vector<PlayedNote>& notes);
    // The cut-down file's size in bytes (0 before a successful Build).
    uint64_t Size() const { return m_size; }
    // Copies n bytes of the cut-down file starting at offset into out, reading
    // its sample data from source (the original file, opened separately by the caller: this
    // object keeps no file open and is safe to Read from several threads at once,
    // each with its own source). False when [offset, offset + n) is not inside
    // the file or source cannot be read; n = 0 at any offset up to Size() is true.
    bool Read(uint64_t offset, void* out, size_t n, std::FILE* source) const;
    // Sample data kept, and in the whole file, in bytes (for reports): the
    // 'smpl' chunks' sizes, the cut-down one's with its padding points.
    uint64_t KeptSampleBytes() const { return m_keptSampleBytes; }
    uint64_t WholeSampleBytes() const { return m_wholeSampleBytes; }

private:
    // A stretch of the cut-down file: bytes held here, a range of the
    // original file, or zeros.
    struct Piece {
        enum Kind : uint8_t { HELD, SOURCE, ZEROS };
        uint64_t at;    // offset in the cut-down file
        uint64_t size;  // in bytes, never 0
        uint64_t from;  // HELD: offset in m_held; SOURCE: offset in the original file
        Kind kind;
    };

    void AddHeld(const std::vector<uint8_t>& bytes);
    void AddSource(uint64_t from, uint64_t size);
    void AddZeros(uint64_t size);
    void AddPiece(Piece::Kind kind, uint64_t from, uint64_t size);
    bool ReadPiece(const Piece& piece, uint64_t skip, uint8_t* out, size_t n, std::FILE* source) const;

    std::vector<uint8_t> m_held;
    std::vector<Piece> m_pieces;  // in file order, back to back from offset 0
    uint64_t m_size = 0;
    uint64_t m_keptSampleBytes = 0;
    uint64_t m_wholeSampleBytes = 0;
};

}  // namespace midi
}  // namespace platform
