// The background tune is a well-formed format-1 MIDI file of the right
// length, with a conductor track and one instrument per track, no hanging
// notes, and the arranger reproduces it byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kTune = "SONAT_A1.MID";
const std::string kScore = TUNE_SCORE;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads n big-endian bytes, at most 4 to fit the result: 07 A1 20 gives 500000. Reading past the
// end throws from at(), which fails the test instead of returning garbage.
uint32_t Big(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b.at(at + i);
    return v;
}

struct Event {
    // Absolute time from the start of the track, summed from the deltas stored in the file.
    uint32_t tick;
    uint8_t status;             // 0xFF for meta
    uint8_t metaType;
    std::vector<uint8_t> data;  // channel data bytes or meta payload
};

struct Midi {
    int format = -1, division = 0;
    std::vector<std::vector<Event>> tracks;
};

// Decodes seven bits per byte, high bits first, until a byte with its top bit clear, and leaves
// the position just after it. For example 81 48 gives 1 * 128 + 72 = 200.
uint32_t ReadVlq(const std::vector<uint8_t>& b, size_t& at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = b.at(at++);
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) return v;
    }
    ADD_FAILURE() << "variable-length number longer than 4 bytes";
    return v;
}

std::vector<Event> ParseTrack(const std::vector<uint8_t>& b, size_t at, size_t end) {
    std::vector<Event> events;
    uint32_t tick = 0;
    // The last channel status seen, which later events may leave out (running status).
    uint8_t running = 0;
    while (at < end) {
        tick += ReadVlq(b, at);
        // The status is provisional: under running status this byte is already the first data
        // byte, and the last branch replaces it.
        Event e{tick, b.at(at), 0, {}};
        if (e.status == 0xFF) {
            e.metaType = b.at(at + 1);
            at += 2;
            const uint32_t len = ReadVlq(b, at);
            e.data.assign(b.begin() + at, b.begin() + at + len);
            at += len;
        } else if (e.status == 0xF0 || e.status == 0xF7) {
            ++at;
            // ReadVlq itself moves the position past the length bytes. C++17 evaluates the right
            // side of a compound assignment first, so the payload length is added to the moved
            // position. The event is kept with empty data.
            at += ReadVlq(b, at);
        } else {
            // Only a byte with the top bit set is consumed as a status. After 90 3C 40, a delta
            // followed by 3E 40 is another 0x90 event, and the position stays on 3E.
            if (e.status & 0x80) { running = e.status; ++at; }
            e.status = running;
            // The mask matches 0xC0 to 0xDF: 0xC2 gives 0xC0 and takes one byte, while 0x91 gives
            // 0x80 and takes two.
            const int n = (running & 0xE0) == 0xC0 ? 1 : 2;  // program, pressure: one byte
            e.data.assign(b.begin() + at, b.begin() + at + n);
            at += n;
        }
        events.push_back(e);
    }
    EXPECT_EQ(at, end) << "track overruns its chunk";
    return events;
}

Midi ParseMidi(const std::vector<uint8_t>& b) {
    Midi m;
    if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") {
        ADD_FAILURE() << "no MThd header";
        return m;
    }
    // The first track is read from offset 14, which holds only if the header body is 6 bytes long.
    EXPECT_EQ(Big(b, 4, 4), 6u);
    m.format = static_cast<int>(Big(b, 8, 2));
    const uint32_t count = Big(b, 10, 2);
    m.division = static_cast<int>(Big(b, 12, 2));
    size_t at = 14;
    // Stops early when no full chunk header is left; the track count check after the loop then
    // reports the shortfall.
    for (uint32_t t = 0; t < count && at + 8 <= b.size(); ++t) {
        EXPECT_EQ(std::string(b.begin() + at, b.begin() + at + 4), "MTrk");
        const uint32_t len = Big(b, at + 4, 4);
        m.tracks.push_back(ParseTrack(b, at + 8, at + 8 + len));
        at += 8 + len;
    }
    EXPECT_EQ(m.tracks.size(), count);
    EXPECT_EQ(at, b.size()) << "bytes after the last track";
    return m;
}

// Milliseconds to the last event of any track, through the tempo changes of track 0.
double LengthMs(const Midi& m) {
    uint32_t end = 0;
    for (const auto& t : m.tracks)
        if (!t.empty()) end = std::max(end, t.back().tick);
    double ms = 0.0;
    // MIDI assumes 500000 microseconds per quarter note, 120 beats a minute, until a tempo event
    // says otherwise.
    uint32_t last = 0, usPerQuarter = 500000;
    for (const Event& e : m.tracks.at(0)) {
        if (e.status != 0xFF || e.metaType != 0x51 || e.tick > end) continue;
        // The stretch up to this event is charged at the old tempo, so this must precede the
        // update of usPerQuarter. With 480 ticks per quarter, 960 ticks at 500000 add 1000 ms.
        ms += static_cast<double>(e.tick - last) * usPerQuarter / 1000.0 / m.division;
        last = e.tick;
        usPerQuarter = Big(e.data, 0, 3);
    }
    // Adds the stretch from the last tempo change to the end, or the whole tune if there was none.
    return ms + static_cast<double>(end - last) * usPerQuarter / 1000.0 / m.division;
}

bool HasMeta(const std::vector<Event>& track, uint8_t type) {
    for (const Event& e : track)
        if (e.status == 0xFF && e.metaType == type) return true;
    return false;
}

TEST(TuneFile, IsAFormatOneFileWithAConductorAndFourInstrumentTracks) {
    const Midi m = ParseMidi(ReadBytes(fs::path(GAME_DIR) / kTune));
    EXPECT_EQ(m.format, 1);
    EXPECT_GT(m.division, 0);
    // With the top bit set, the field would hold SMPTE frame timing, and the length calculation
    // would be meaningless.
    EXPECT_LT(m.division, 0x8000) << "division must count ticks per quarter note";
    ASSERT_EQ(m.tracks.size(), 5u);
    EXPECT_TRUE(HasMeta(m.tracks[0], 0x51)) << "tempo";
    EXPECT_TRUE(HasMeta(m.tracks[0], 0x58)) << "time signature";
    // The end-of-track meta event must be present and must come last.
    for (const auto& t : m.tracks) EXPECT_TRUE(!t.empty() && t.back().status == 0xFF && t.back().metaType == 0x2F);
    const double ms = LengthMs(m);
    EXPECT_GE(ms, 90000.0);
    EXPECT_LE(ms, 180000.0);
}

TEST(TuneFile, EachInstrumentPlaysItsProgramOnItsOwnChannelWithoutHangingNotes) {
    const Midi m = ParseMidi(ReadBytes(fs::path(GAME_DIR) / kTune));
    ASSERT_EQ(m.tracks.size(), 5u);
    // Melody and accompaniment on piano, strings, a light bass.
    const std::set<int> expected[] = {{0}, {0}, {48}, {32, 45}};
    std::set<int> channels;
    // Starts at 1 to skip the conductor track, which is why the expected programs are indexed by t
    // - 1.
    for (size_t t = 1; t < m.tracks.size(); ++t) {
        SCOPED_TRACE("track " + std::to_string(t));
        std::set<int> trackChannels, programs;
        std::map<int, int> sounding;  // channel * 128 + key -> open note-ons
        int notes = 0;
        for (const Event& e : m.tracks[t]) {
            // Meta events carry no channel; decoding 0xFF as one would wrongly record channel 15.
            if (e.status == 0xFF) continue;
            for (uint8_t d : e.data) EXPECT_LE(d, 127);
            const int ch = e.status & 0x0F, kind = e.status & 0xF0;
            trackChannels.insert(ch);
            if (kind == 0xC0) programs.insert(e.data[0]);
            const bool on = kind == 0x90 && e.data[1] > 0;
            // A note-on with velocity 0 counts as a note-off, as MIDI defines it.
            const bool off = kind == 0x80 || (kind == 0x90 && e.data[1] == 0);
            if (on) {
                // The post-increment compares the count from before this note, so a key must be
                // fully released before it is struck again. The note-off check likewise needs
                // exactly one open note.
                EXPECT_EQ(sounding[ch * 128 + e.data[0]]++, 0) << "key struck again while sounding at tick " << e.tick;
                ++notes;
            } else if (off) {
                EXPECT_EQ(sounding[ch * 128 + e.data[0]]--, 1) << "note-off without note-on at tick " << e.tick;
            }
        }
        for (const auto& s : sounding) EXPECT_EQ(s.second, 0) << "key " << s.first % 128 << " hangs";
        EXPECT_GT(notes, 50);
        // Fatal, because the next lines dereference the first element of the set.
        ASSERT_EQ(trackChannels.size(), 1u);
        EXPECT_NE(*trackChannels.begin(), 9) << "the percussion channel";
        // The set outlives the loop over tracks, so insertion fails when an earlier track already
        // used this channel.
        EXPECT_TRUE(channels.insert(*trackChannels.begin()).second) << "channel shared";
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(expected[t - 1].count(*programs.begin()), 1u) << "program " << *programs.begin();
    }
}

// Returns the status from std::system, 0 for success. Error output is discarded, since some tests
// feed in scores that are meant to be refused.
int RunGenerator(const std::string& score, const fs::path& out) {
    const std::string cmd = std::string("\"") + TUNE_GENERATOR + "\" \"" + score + "\" \"" + out.string() + "\" 2>/dev/null";
    return std::system(cmd.c_str());
}

class TuneGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("glz_tune_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    // GoogleTest runs this even after a fatal assertion in the test body, so the folder is removed
    // either way.
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(TuneGenerator, RepeatsItselfByteForByte) {
    ASSERT_EQ(RunGenerator(kScore, m_dir / "a.mid"), 0);
    ASSERT_EQ(RunGenerator(kScore, m_dir / "b.mid"), 0);
    const std::vector<uint8_t> first = ReadBytes(m_dir / "a.mid");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, ReadBytes(m_dir / "b.mid"));
    // The tune in the game folder must equal fresh output, so a change to the score or the
    // arranger needs the file regenerated.
    EXPECT_EQ(first, ReadBytes(fs::path(GAME_DIR) / kTune));
}

// A score mistake must stop the build rather than yield a lopsided tune.
TEST_F(TuneGenerator, RejectsScoresWhoseBarsDoNotAddUp) {
    // Chord numbers count beats, while melody numbers are note values, 4 for a quarter and 1 for a
    // whole note. So A:2 E7:1 lasts 3 beats against the 4 of a4:1.
    const char* const bad[] = {
        "bar A:4 | a4:4 b4:4 c#5:4 | mf\n",            // melody one beat short
        "bar A:2 E7:1 | a4:1 | mf\n",                  // chords one beat short
        "bar A:4 | a4:4 b4:4 c#5:4 d5:4 e5:4 | mf\n",  // melody one beat long
        "bar A:4 | h4:1 | mf\n",                       // not a note
        "bar Q:4 | a4:1 | mf\n",                       // not a chord
        "play missing\n",                              // unknown section
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        const fs::path score = m_dir / "bad.txt";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the generator starts. Each pass overwrites the previous score.
        std::ofstream(score) << text;
        EXPECT_NE(RunGenerator(score.string(), m_dir / "bad.mid"), 0);
    }
}

}  // namespace
