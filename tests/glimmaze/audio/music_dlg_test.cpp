// The hidden music window: loading the tune, the one-second loop check and
// its restarts, on the framework's virtual clock.
#include "glimmaze/audio/music_dlg.h"
#include "glimmaze/app/resource_ids.h"

#include "audio_fixture.h"
#include "platform/midi/tunewright.h"

namespace {

class MusicDlgTest : public audiotest::InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        RegisterMidiKbClass();
    }
};

}  // namespace

// The loop check restarts the tune only once more time than its length has
// gone by (equal is not enough), also across the tick counter's wrap-around.
// Where the mapper cannot be opened (no MIDI output), each start says so in
// its box and the loop runs on all the same.
TEST_F(MusicDlgTest, RestartsOnlyAfterTheLengthHasPassed) {
    struct Check { DWORD tick; bool restarts; };
    struct Case { DWORD lengthMs; DWORD startTick; std::vector<Check> checks; };
    const Case cases[] = {
        {90000, 5000, {{94000, false}, {95000, false}, {96000, true}}},
        {10000, 4294966000u, {{8704, false}, {9704, true}}},
    };
    const bool haveMidiOut = audiotest::MapperResult() == MMSYSERR_NOERROR;
    for (const Case& c : cases) {
        audiotest::WriteTune("SONAT_A1.MID", c.lengthMs);
        CMusicDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_MUSIC_DIALOG, nullptr));
        audiotest::AdvanceClockTo(c.startTick);
        testing::internal::CaptureStderr();
        dlg.Start();
        std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.lengthMs, dlg.m_lengthMs);
        EXPECT_EQ(c.startTick, dlg.m_startTick);
        EXPECT_EQ(haveMidiOut, dlg.m_hMidiOut != nullptr);
        EXPECT_EQ(haveMidiOut, shown.find("Error opening Mapper") == std::string::npos) << shown;
        for (const Check& check : c.checks) {
            audiotest::AdvanceClockTo(check.tick);
            testing::internal::CaptureStderr();
            dlg.OnTimer(MUSIC_TIMER_ID);
            shown = testing::internal::GetCapturedStderr();
            EXPECT_EQ(check.restarts ? check.tick : c.startTick, dlg.m_startTick) << "tick " << check.tick;
            EXPECT_EQ(check.restarts && !haveMidiOut, shown.find("Error opening Mapper") != std::string::npos)
                << "tick " << check.tick << ": " << shown;
        }
        dlg.DestroyWindow();
        EXPECT_EQ(nullptr, dlg.m_hMidiOut);
    }
}

// A missing tune shows its code and the music goes on regardless: started,
// with length 0, so that every tick starts it again.
TEST_F(MusicDlgTest, MissingTuneShowsErrorAndStillStarts) {
    CMusicDlg dlg;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(dlg.Create(IDD_MUSIC_DIALOG, nullptr));
    audiotest::AdvanceClockTo(20000);
    dlg.Start();
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, shown.find("Error = -2")) << shown;
    const bool haveMidiOut = audiotest::MapperResult() == MMSYSERR_NOERROR;
    EXPECT_EQ(haveMidiOut, shown.find("Error opening Mapper") == std::string::npos) << shown;
    EXPECT_EQ(0u, dlg.m_lengthMs);
    EXPECT_EQ(20000u, dlg.m_startTick);
    audiotest::AdvanceClockTo(21000);
    dlg.OnTimer(MUSIC_TIMER_ID);
    EXPECT_EQ(21000u, dlg.m_startTick);
    dlg.DestroyWindow();
}

// While a start sequence is under way (its "Error opening Mapper" box open,
// the timer still firing), the loop check begins no other.
TEST_F(MusicDlgTest, NoRestartWhileAStartIsInProgress) {
    audiotest::WriteTune("SONAT_A1.MID", 1000);
    CMusicDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_MUSIC_DIALOG, nullptr));
    audiotest::AdvanceClockTo(50000);
    dlg.Start();
    dlg.m_starting = true;
    audiotest::AdvanceClockTo(53000);
    dlg.OnTimer(MUSIC_TIMER_ID);
    EXPECT_EQ(50000u, dlg.m_startTick);
    dlg.m_starting = false;
    dlg.OnTimer(MUSIC_TIMER_ID);
    EXPECT_EQ(53000u, dlg.m_startTick);
    dlg.DestroyWindow();
}

// At exit the music window goes with its owner, without its own
// DestroyWindow: the tune's control and its player go too, and its timer.
TEST_F(MusicDlgTest, GoesAwayWithItsOwnerWhilePlaying) {
    audiotest::WriteTune("SONAT_A1.MID", 90000);
    CDialog owner(IDD_ABOUTBOX);
    ASSERT_TRUE(owner.Create(IDD_ABOUTBOX, nullptr));
    CMusicDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_MUSIC_DIALOG, &owner));
    dlg.Start();
    ASSERT_NE(nullptr, dlg.GetDlgItem(IDC_MIDI_CONTROL));
    owner.DestroyWindow();
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, dlg.GetDlgItem(IDC_MIDI_CONTROL));
    EXPECT_FALSE(dlg.KillTimer(MUSIC_TIMER_ID)) << "the loop timer outlived the window";
}
