// The sound device going away and coming back on Windows: the watch between
// the game and winmm, over a stand-in winmm whose device can be pulled out
// and put back.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/sound_watch.h"

namespace {

using platform::SoundDeviceWatch;

// winmm with one MIDI mapper and a wave device that come and go together. A
// handle opened before the device went stays dead, as the real ones do.
struct FakeWinmm {
    bool present = true;
    int generation = 0;  // counts the losses
    DWORD now = 0;
    uintptr_t nextHandle = 0x100;
    std::map<uintptr_t, int> open;  // handle -> generation it was opened in
    std::map<uintptr_t, std::vector<DWORD>> received;
    int opens = 0;
    std::vector<std::string> lines;
} g_winmm;

MMRESULT Open(LPHMIDIOUT handle, UINT, DWORD_PTR, DWORD_PTR, DWORD)
{
    g_winmm.opens++;
    *handle = nullptr;
    if (!g_winmm.present)
        return MMSYSERR_NODRIVER;
    const uintptr_t h = g_winmm.nextHandle++;
    g_winmm.open[h] = g_winmm.generation;
    *handle = reinterpret_cast<HMIDIOUT>(h);
    return MMSYSERR_NOERROR;
}

MMRESULT Close(HMIDIOUT handle)
{
    return g_winmm.open.erase(reinterpret_cast<uintptr_t>(handle)) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

MMRESULT ShortMsg(HMIDIOUT handle, DWORD message)
{
    auto it = g_winmm.open.find(reinterpret_cast<uintptr_t>(handle));
    if (it == g_winmm.open.end())
        return MMSYSERR_INVALHANDLE;
    if (!g_winmm.present || it->second != g_winmm.generation)
        return MMSYSERR_NODRIVER;
    g_winmm.received[it->first].push_back(message);
    return MMSYSERR_NOERROR;
}

BOOL PlaySoundStandIn(LPCSTR, HMODULE, DWORD)
{
    return g_winmm.present;
}

DWORD Now()
{
    return g_winmm.now;
}

void Report(const char* line)
{
    g_winmm.lines.push_back(line == SoundDeviceWatch::LOST_LINE   ? "lost"
                            : line == SoundDeviceWatch::BACK_LINE ? "back"
                                                                  : line);
}

enum Op { AT, GONE, BACK, OPEN, CLOSE, SEND, PLAY };
struct Step {
    Op op;
    DWORD value = 0;      // AT: the time; OPEN, CLOSE, SEND: the game's handle slot
    DWORD message = 0;    // SEND
    long expected = 0;    // OPEN, CLOSE, SEND: the MMRESULT; PLAY: the BOOL
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> lines;
    // Per handle winmm gave out (in the order given), the messages it received.
    std::vector<std::vector<DWORD>> received;
    int opens;
};

const DWORD PIANO = 0x00C0, VOLUME_100 = 0x6407B0, NOTE_A = 0x403990, NOTE_B = 0x403B90, NOTE_C = 0x403C90;

const Case CASES[] = {
    {"lost mid-tune, then back: the tune goes on with its instruments through a new handle",
     {{OPEN, 0, 0, MMSYSERR_NOERROR}, {SEND, 0, PIANO, MMSYSERR_NOERROR}, {SEND, 0, VOLUME_100, MMSYSERR_NOERROR},
      {SEND, 0, NOTE_A, MMSYSERR_NOERROR}, {AT, 1000}, {GONE},
      {SEND, 0, NOTE_B, MMSYSERR_NODRIVER},         // the loss: one line
      {AT, 1200}, {SEND, 0, NOTE_B, MMSYSERR_NODRIVER},  // dropped, no retry yet
      {PLAY, 0, 0, FALSE},                          // effects are silent too
      {AT, 1500}, {SEND, 0, NOTE_B, MMSYSERR_NODRIVER},  // a retry: still gone
      {AT, 1700}, {BACK}, {SEND, 0, NOTE_B, MMSYSERR_NODRIVER},  // not due before 2000
      {AT, 2000}, {SEND, 0, NOTE_C, MMSYSERR_NOERROR},  // reopened: settings, then the note
      {PLAY, 0, 0, TRUE}, {CLOSE, 0, 0, MMSYSERR_NOERROR}},
     {"lost", "back"},
     {{PIANO, VOLUME_100, NOTE_A}, {VOLUME_100, PIANO, NOTE_C}},
     3},
    {"the tune starts again while the device is gone: a stand-in, no error, sound when it is back",
     {{OPEN, 0, 0, MMSYSERR_NOERROR}, {SEND, 0, PIANO, MMSYSERR_NOERROR}, {GONE},
      {SEND, 0, NOTE_A, MMSYSERR_NODRIVER}, {CLOSE, 0, 0, MMSYSERR_NOERROR},
      {OPEN, 1, 0, MMSYSERR_NOERROR}, {SEND, 1, PIANO, MMSYSERR_NODRIVER}, {AT, 600}, {BACK},
      {SEND, 1, NOTE_B, MMSYSERR_NOERROR}, {CLOSE, 1, 0, MMSYSERR_NOERROR},
      {SEND, 1, NOTE_C, MMSYSERR_INVALHANDLE}, {CLOSE, 1, 0, MMSYSERR_INVALHANDLE}},  // closed: never winmm's
     {"lost", "back"},
     {{PIANO}, {PIANO, NOTE_B}},
     3},
    {"a device back before the tune starts again: the new open says so",
     {{OPEN, 0, 0, MMSYSERR_NOERROR}, {GONE}, {SEND, 0, NOTE_A, MMSYSERR_NODRIVER}, {CLOSE, 0, 0, MMSYSERR_NOERROR},
      {BACK}, {OPEN, 1, 0, MMSYSERR_NOERROR}, {SEND, 1, NOTE_B, MMSYSERR_NOERROR}, {CLOSE, 1, 0, MMSYSERR_NOERROR}},
     {"lost", "back"},
     {{}, {NOTE_B}},
     2},
    {"effects only (no tune): a failing effect, then one that plays",
     {{PLAY, 0, 0, TRUE}, {GONE}, {PLAY, 0, 0, FALSE}, {PLAY, 0, 0, FALSE}, {BACK}, {PLAY, 0, 0, TRUE}},
     {"lost", "back"},
     {},
     0},
    {"never there: winmm's answers as they are, not a line",
     {{GONE}, {OPEN, 0, 0, MMSYSERR_NODRIVER}, {PLAY, 0, 0, FALSE}, {AT, 5000}, {PLAY, 0, 0, FALSE}},
     {},
     {},
     1},
    {"--mute: the game calls nothing, the watch does nothing", {{GONE}, {AT, 5000}, {BACK}}, {}, {}, 0},
};

TEST(SoundDeviceWatchTest, LostPlaysOnSilentlyAndComesBackWhereTheTuneIs)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        g_winmm = FakeWinmm();
        SoundDeviceWatch watch({Open, Close, ShortMsg, PlaySoundStandIn, Now, Report});
        HMIDIOUT slots[2] = {};
        std::vector<uintptr_t> given;  // handles winmm gave out, in order
        for (const Step& s : c.steps) {
            switch (s.op) {
            case AT: g_winmm.now = s.value; break;
            case GONE: g_winmm.present = false; g_winmm.generation++; break;
            case BACK: g_winmm.present = true; break;
            case OPEN: EXPECT_EQ(watch.Open(&slots[s.value], MIDI_MAPPER, 0, 0, CALLBACK_NULL), (MMRESULT)s.expected); break;
            case CLOSE: EXPECT_EQ(watch.Close(slots[s.value]), (MMRESULT)s.expected); break;
            case SEND: EXPECT_EQ(watch.ShortMsg(slots[s.value], s.message), (MMRESULT)s.expected) << std::hex << s.message; break;
            case PLAY: EXPECT_EQ(watch.PlayEffect("eat.wav", nullptr, SND_ASYNC), (BOOL)s.expected); break;
            }
        }
        EXPECT_EQ(g_winmm.lines, c.lines);
        EXPECT_EQ(g_winmm.opens, c.opens);
        std::vector<std::vector<DWORD>> received;
        for (uintptr_t h = 0x100; h < g_winmm.nextHandle; h++)
            received.push_back(g_winmm.received[h]);
        EXPECT_EQ(received, c.received);
        EXPECT_TRUE(g_winmm.open.empty()) << "a handle was left open";
    }
}

}  // namespace
