// The Standard MIDI File reader: good files of both formats, and every kind
// of damage refused without a crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/midi/smf.h"

using namespace platform::midi;
using Bytes = std::vector<uint8_t>;

namespace {

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

Bytes BigEndian(uint32_t v, int n) {
    Bytes b;
    for (int i = n - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
    return b;
}

Bytes Header(int format, int tracks, int division, uint32_t length = 6) {
    Bytes b = {'M', 'T', 'h', 'd'};
    Append(b, BigEndian(length, 4));
    Append(b, BigEndian(format, 2));
    Append(b, BigEndian(tracks, 2));
    Append(b, BigEndian(division, 2));
    return b;
}

Bytes Track(const Bytes& events, int lengthAdjust = 0) {
    Bytes b = {'M', 'T', 'r', 'k'};
    Append(b, BigEndian(uint32_t(events.size() + lengthAdjust), 4));
    Append(b, events);
    return b;
}

const Bytes END = {0x00, 0xFF, 0x2F, 0x00};

Bytes Tempo(uint8_t delta, uint32_t usPerQuarter) {
    Bytes b = {delta, 0xFF, 0x51, 0x03};
    Append(b, BigEndian(usPerQuarter, 3));
    return b;
}

Bytes Song(int format, const std::vector<Bytes>& tracks, int division = 480) {
    Bytes b = Header(format, int(tracks.size()), division);
    for (const Bytes& t : tracks) Append(b, Track(t));
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) Append(b, p);
    return b;
}

int Parse(const Bytes& b, MidiSong* song) { return ParseMidiData(b.data(), b.size(), song); }

}  // namespace

// Format 0 with running status: one note on, its note off written as a
// velocity-0 note on without status byte, a program change, an end.
TEST(SmfReader, ReadsFormat0WithRunningStatus) {
    const Bytes track = Cat({{0x00, 0xC0, 0x05},               // program 5
                             {0x00, 0x90, 60, 100},            // note on
                             {0x83, 0x60, 60, 0},              // 480 ticks later, running status
                             END});
    MidiSong song;
    ASSERT_EQ(SMF_OK, Parse(Song(0, {track}), &song));
    EXPECT_EQ(0, song.format);
    EXPECT_EQ(1, song.trackCount);
    ASSERT_EQ(3u, song.events.size());
    EXPECT_EQ(0xC0, song.events[0].status);
    EXPECT_EQ(5, song.events[0].data1);
    EXPECT_EQ(0x90, song.events[2].status);
    EXPECT_EQ(60, song.events[2].data1);
    EXPECT_EQ(0, song.events[2].data2);
    EXPECT_EQ(500000u, song.events[2].timeUs);  // one quarter at the default 120 bpm
    EXPECT_EQ(500u, song.LengthMs());
}

// Format 1: the tempo track's changes apply to the other tracks, events of
// all tracks come out merged in time order.
TEST(SmfReader, MergesFormat1TracksUnderTheTempoMap) {
    // Tempo track: 1 000 000 us per quarter, after two quarters 250 000.
    const Bytes tempoTrack = Cat({Tempo(0, 1000000), {0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90}, END});
    // Track 1: a note at tick 0 and one at tick 1440 (three quarters).
    const Bytes notes1 = Cat({{0x00, 0x91, 64, 90}, {0x8B, 0x20, 0x81, 64, 0}, END});
    // Track 2: a note at tick 480.
    const Bytes notes2 = Cat({{0x83, 0x60, 0x92, 67, 80}, {0x00, 0x82, 67, 0}, END});
    MidiSong song;
    ASSERT_EQ(SMF_OK, Parse(Song(1, {tempoTrack, notes1, notes2}), &song));
    EXPECT_EQ(1, song.format);
    EXPECT_EQ(3, song.trackCount);
    EXPECT_EQ(2, song.tempoChanges);
    struct Expected { uint8_t status; uint64_t timeUs; };
    // Ticks 0..960 at 1 s per quarter, then 250 ms per quarter.
    const Expected expected[] = {{0x91, 0}, {0x92, 1000000}, {0x82, 1000000}, {0x81, 2250000}};
    ASSERT_EQ(std::size(expected), song.events.size());
    for (size_t i = 0; i < song.events.size(); ++i) {
        EXPECT_EQ(expected[i].status, song.events[i].status) << i;
        EXPECT_EQ(expected[i].timeUs, song.events[i].timeUs) << i;
    }
    EXPECT_EQ(2250u, song.LengthMs());
}

// Every kind of damage gives its negative code and an empty song.
TEST(SmfReader, RefusesDamagedFiles) {
    const Bytes note = {0x00, 0x90, 60, 100};
    struct Case { const char* what; Bytes data; int code; };
    const Case cases[] = {
        {"empty", {}, SMF_NOT_MIDI},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, SMF_NOT_MIDI},
        {"header cut short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, SMF_DAMAGED},
        {"header length past the end", Header(0, 1, 96, 1000), SMF_DAMAGED},
        {"zero division", Song(0, {END}, 0), SMF_DAMAGED},
        {"SMPTE division", Song(0, {END}, 0xE728), SMF_UNSUPPORTED},
        {"format 2", Song(2, {END}), SMF_UNSUPPORTED},
        {"format 7", Song(7, {END}), SMF_DAMAGED},
        {"format 0 with two tracks", Song(0, {END, END}), SMF_DAMAGED},
        {"more tracks declared than present", Cat({Header(1, 40, 96), Track(END)}), SMF_DAMAGED},
        {"track length past the end", Cat({Header(0, 1, 96), Track(END, 100)}), SMF_DAMAGED},
        {"event cut by the track's end", Song(0, {{0x00, 0x90, 60}}), SMF_DAMAGED},
        {"variable-length number over four bytes", Song(0, {Cat({{0x81, 0x81, 0x81, 0x81, 0x01}, note, END})}),
         SMF_DAMAGED},
        {"running status with no status before", Song(0, {Cat({{0x00, 60, 100}, END})}), SMF_DAMAGED},
        {"data byte with the top bit set", Song(0, {Cat({{0x00, 0x90, 60, 0xE0}, END})}), SMF_DAMAGED},
        {"meta length past the track", Song(0, {{0x00, 0xFF, 0x01, 0x7F, 'a'}}), SMF_DAMAGED},
        {"sysex length past the track", Song(0, {{0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F}}), SMF_DAMAGED},
        {"tempo of two bytes", Song(0, {Cat({{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}, END})}), SMF_DAMAGED},
        {"stray real-time byte", Song(0, {Cat({{0x00, 0xF8}, END})}), SMF_DAMAGED},
        // The longest delta at the slowest tempo and one tick per quarter: years of silence.
        {"absurd length", Song(0, {Cat({Tempo(0, 0xFFFFFF), {0xFF, 0xFF, 0xFF, 0x7F}, note, END})}, 1),
         SMF_DAMAGED},
    };
    for (const Case& c : cases) {
        MidiSong song;
        EXPECT_EQ(c.code, Parse(c.data, &song)) << c.what;
        EXPECT_TRUE(song.events.empty()) << c.what;
        EXPECT_EQ(0u, song.LengthMs()) << c.what;
    }
}

// A file of nothing but empty events is refused once past the event cap,
// before it can fill memory.
TEST(SmfReader, CapsTheNumberOfEvents) {
    Bytes events;
    for (size_t i = 0; i <= SMF_MAX_EVENTS; ++i) Append(events, {0x00, 0xC0, 0x01});
    MidiSong song;
    EXPECT_EQ(SMF_TOO_LARGE, Parse(Song(0, {events}), &song));
    EXPECT_TRUE(song.events.empty());
}

// Reading from disk: a missing file and a readable one.
TEST(SmfReader, ReadsFiles) {
    MidiSong song;
    EXPECT_EQ(SMF_NO_FILE, ReadMidiFile("no-such-tune.mid", &song));
    const std::string path = testing::TempDir() + "tune_test.mid";
    const Bytes data = Song(0, {Cat({{0x00, 0x90, 60, 100}, {0x60, 0x80, 60, 0}, END})}, 96);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    ASSERT_EQ(SMF_OK, ReadMidiFile(path, &song));
    EXPECT_EQ(2u, song.events.size());
    EXPECT_EQ(500u, song.LengthMs());
    std::remove(path.c_str());
}
