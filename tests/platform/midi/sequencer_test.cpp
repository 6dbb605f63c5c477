// The sequencer's timing rule, driven by a fake clock, and the real thread
// playing through the synthesizer's output.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/midi/mmsystem.h"
#include "platform/midi/music_cpu.h"
#include "platform/midi/sequencer.h"
#include "platform/midi/synth_internal.h"

using namespace platform::midi;

namespace {

std::shared_ptr<MidiSong> MakeSong() {
    auto song = std::make_shared<MidiSong>();
    song->events = {
        {0, 0xC0, 10, 0, 0},           // program
        {0, 0x90, 60, 100, 0},         // note
        {250000, 0xB0, 7, 90, 0},      // volume
        {500000, 0x80, 60, 0, 0},
        {500000, 0x90, 62, 100, 0},
        {1500000, 0x80, 62, 0, 0},
    };
    song->lengthUs = 1500000;
    return song;
}

struct Step {
    uint64_t nowUs;          // fake clock: time since the start
    size_t sentSoFar;        // events sent after this step
    uint64_t nextUs;         // what the cursor answers
};

void RunSteps(SequencerCursor& cursor, const std::vector<Step>& steps, std::vector<MidiEvent>* sent) {
    for (const Step& s : steps) {
        const uint64_t next = cursor.Dispatch(s.nowUs, [&](const MidiEvent& ev) { sent->push_back(ev); });
        EXPECT_EQ(s.sentSoFar, sent->size()) << "at " << s.nowUs;
        EXPECT_EQ(s.nextUs, next) << "at " << s.nowUs;
    }
}

}  // namespace

TEST(Sequencer, SendsEachEventWhenDueAndNeverTwice) {
    SequencerCursor cursor(MakeSong(), 0, 0);
    std::vector<MidiEvent> sent;
    RunSteps(cursor,
             {{0, 2, 250000},
              {249999, 2, 250000},
              {250000, 3, 500000},
              {250000, 3, 500000},
              {2000000, 6, SequencerCursor::DONE},  // a late wake-up sends all that is due, in order
              {3000000, 6, SequencerCursor::DONE}},
             &sent);
    ASSERT_EQ(6u, sent.size());
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_LE(sent[i - 1].timeUs, sent[i].timeUs);
}

// Starting in the middle: instruments and controllers before the start are
// sent at once, earlier notes are not; a length stops the play early.
TEST(Sequencer, StartsAtAPositionAndStopsAfterTheLength) {
    SequencerCursor cursor(MakeSong(), 400, 200);  // song time 400 ms to 600 ms
    std::vector<MidiEvent> sent;
    RunSteps(cursor, {{0, 2, 100000}, {100000, 4, SequencerCursor::DONE}}, &sent);
    ASSERT_EQ(4u, sent.size());
    EXPECT_EQ(0xC0, sent[0].status);
    EXPECT_EQ(0xB0, sent[1].status);
    EXPECT_EQ(0x80, sent[2].status);
    EXPECT_EQ(0x90, sent[3].status);
    EXPECT_EQ(62, sent[3].data1);
}

TEST(Sequencer, EmptySongIsDoneAtOnce) {
    SequencerCursor none(nullptr, 0, 0);
    SequencerCursor empty(std::make_shared<MidiSong>(), 0, 0);
    const auto fail = [](const MidiEvent&) { ADD_FAILURE() << "nothing to send"; };
    EXPECT_EQ(SequencerCursor::DONE, none.Dispatch(0, fail));
    EXPECT_EQ(SequencerCursor::DONE, empty.Dispatch(0, fail));
}

// The real thread on the real output: starting, restarting and stopping
// return promptly whatever the output's state (open, closed meanwhile, none).
TEST(Sequencer, ThreadPlaysThroughOpenClosedOrNoOutput) {
    HMIDIOUT out = nullptr;
    const bool haveOutput = midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR;
    SequencerThread thread;
    thread.Play(MakeSong(), 0, 0, out);
    EXPECT_TRUE(thread.IsPlaying());
    thread.Play(MakeSong(), 0, 0, nullptr);
    if (haveOutput) {
        EXPECT_EQ(MMSYSERR_NOERROR, midiOutClose(out));
    }
    thread.Play(MakeSong(), 0, 0, out);  // a closed handle: events are dropped
    thread.Stop();
    EXPECT_FALSE(thread.IsPlaying());
}

// The first opening of the mapper in a process starts loading the SoundFont
// (run alone, as ctest runs it, this test opens it first); a tune started at
// once has its notes wait for the synthesizer: none is lost.
TEST(Sequencer, ATuneStartedWhileTheSoundFontLoadsLosesNoNote) {
    HMIDIOUT out = nullptr;
    if (midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        GTEST_SKIP() << "no SoundFont or no audio device";
    }
    const uint64_t lostBefore = platform::GetMusicCpuTime().notesLost;
    SequencerThread thread;
    thread.Play(MakeSong(), 0, 0, out);
    for (int i = 0; i < 2000 && IsSoundFontLoading(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // past the second note
    thread.Stop();
    EXPECT_EQ(lostBefore, platform::GetMusicCpuTime().notesLost);
    EXPECT_EQ(MMSYSERR_NOERROR, midiOutClose(out));
}
