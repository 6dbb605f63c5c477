#pragma once
// Standard MIDI File reader: formats 0 and 1, metrical time division.
//
// The file's tracks are merged into one list of channel events in play order,
// each stamped with its time in microseconds from the tempo map (tempo
// changes in any track apply to all tracks, as in format 1). System-exclusive
// and meta events other than tempo are read and dropped.
//
// Hostile input is refused, never trusted: every length is checked against
// the data, variable-length numbers longer than four bytes, missing running
// status and data bytes with the top bit set are errors, and the sizes below
// cap the memory a file can make us use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace midi {

// Result codes (also the codes of ConnectDataFile).
enum : int {
    SMF_OK = 0,
    SMF_NOT_MIDI = -1,       // no "MThd" header: not a Standard MIDI File
    SMF_NO_FILE = -2,        // the file is missing or cannot be read
    SMF_DAMAGED = -3,        // truncated or inconsistent data
    SMF_UNSUPPORTED = -4,    // format 2 or SMPTE time division
    SMF_TOO_LARGE = -5,      // past the size limits below
};

constexpr size_t SMF_MAX_FILE_BYTES = 8u << 20;      // 8 MiB
constexpr size_t SMF_MAX_EVENTS = 1u << 20;          // channel and tempo events kept
constexpr uint64_t SMF_MAX_LENGTH_US = 24ull * 3600 * 1000000;  // one day of music

struct MidiEvent {
    uint64_t timeUs;  // from the start of the song
    uint8_t status;   // 0x80..0xEF: channel message with its channel
    uint8_t data1;
    uint8_t data2;    // 0 for the one-byte messages (program, channel pressure)
    uint16_t track;   // index of the track chunk it came from
};

struct MidiSong {
    int format = 0;
    int trackCount = 0;     // track chunks read
    int division = 0;       // ticks per quarter note
    int tempoChanges = 0;   // tempo meta events read
    uint64_t lengthUs = 0;  // time of the last event of any kind (end of track included)
    std::vector<MidiEvent> events;  // sorted by time; ties keep track order, then file order

    // The length in whole milliseconds, rounded up.
    uint32_t LengthMs() const { return static_cast<uint32_t>((lengthUs + 999) / 1000); }
};

// Reads a song from memory. On failure returns a negative code and leaves
// song empty.
int ParseMidiData(const uint8_t* data, size_t size, MidiSong* song);
// Reads the named file (opened as given, relative to the current directory).
int ReadMidiFile(const std::string& path, MidiSong* song);

}  // namespace midi
}  // namespace platform
