// The game's tune, as generated into the game folder, read back with the
// reader the music control uses.
#include <gtest/gtest.h>

#include <set>

#include "platform/midi/smf.h"

using namespace platform::midi;

TEST(GameTune, ReadsAsALoopOfReasonableLength) {
    MidiSong song;
    ASSERT_EQ(SMF_OK, ReadMidiFile(std::string(GAME_DIR) + "/SONAT_A1.MID", &song));
    EXPECT_GE(song.LengthMs(), 90000u);
    EXPECT_LE(song.LengthMs(), 180000u);
    EXPECT_GE(song.trackCount, 2);
    std::set<int> programs, channelsWithNotes;
    size_t notes = 0;
    for (const MidiEvent& ev : song.events) {
        if ((ev.status & 0xF0) == 0xC0) programs.insert(ev.data1);
        if ((ev.status & 0xF0) == 0x90 && ev.data2 > 0) {
            ++notes;
            channelsWithNotes.insert(ev.status & 0x0F);
        }
    }
    EXPECT_GE(programs.size(), 2u) << "instruments chosen for the voices";
    EXPECT_GE(channelsWithNotes.size(), 2u);
    EXPECT_GT(notes, 200u);
    // The last note sounds close to the end: the loop has no long silence.
    uint64_t lastNoteUs = 0;
    for (const MidiEvent& ev : song.events)
        if ((ev.status & 0xF0) == 0x90 && ev.data2 > 0) lastNoteUs = ev.timeUs;
    EXPECT_LT(song.lengthUs - lastNoteUs, 5000000u);
}
