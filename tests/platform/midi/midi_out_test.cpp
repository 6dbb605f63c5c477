// The MIDI mapper on the FluidSynth synthesizer and the SDL mixer (the
// tests run on SDL's silent dummy audio driver).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/midi/mmsystem.h"
#include "platform/midi/music_cpu.h"
#include "platform/midi/sf2_subset.h"
#include "platform/midi/synth_internal.h"
#include "platform/sound/mixer.h"

namespace {

int Peak(const std::vector<int16_t>& buffer) {
    int peak = 0;
    for (int16_t v : buffer) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// Pumps the mixer by hand until the synthesizer sounds, or gives up after
// many tries (the SoundFont loads in the background). Returns the peak level.
int SoundingPeak(HMIDIOUT out, DWORD noteOn = 0x7F3C90 /* note 60, velocity 127, channel 1 */) {
    std::vector<int16_t> buffer(2 * 1024);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        midiOutShortMsg(out, noteOn);
        platform::audio::Render(buffer.data(), 1024);
        if (Peak(buffer) > 1000) {
            for (int i = 0; i < 8; ++i) platform::audio::Render(buffer.data(), 1024);
            return Peak(buffer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

}  // namespace

TEST(MidiOut, MapperPlaysNotesAndCloseSilencesThem) {
    HMIDIOUT out = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
    ASSERT_NE(nullptr, out);
    platform::audio::PauseDevice(true);
    const int sounding = SoundingPeak(out);
    EXPECT_GT(sounding, 1000);
    EXPECT_GT(platform::GetMusicCpuTime().synthesizerNs, 0u);

    EXPECT_EQ(MMSYSERR_NOERROR, midiOutClose(out));
    // The notes stop at once: what follows is the reverberation's faint tail.
    std::vector<int16_t> buffer(2 * 1024);
    platform::audio::Render(buffer.data(), 1024);
    platform::audio::Render(buffer.data(), 1024);
    EXPECT_LT(Peak(buffer), sounding / 4) << "notes still sounding after midiOutClose";
    platform::audio::PauseDevice(false);

    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutClose(out));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutShortMsg(out, 0x7F3C90));
}

TEST(MidiOut, RefusesBadArguments) {
    HMIDIOUT out = reinterpret_cast<HMIDIOUT>(1234);
    EXPECT_EQ(MMSYSERR_BADDEVICEID, midiOutOpen(&out, 7, 0, 0, CALLBACK_NULL));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(MMSYSERR_INVALPARAM, midiOutOpen(nullptr, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
    EXPECT_EQ(MMSYSERR_INVALHANDLE, midiOutClose(nullptr));
}

// With no audio device the mapper still opens (a SoundFont is installed
// here): the synthesizer plays into silence, and one line on standard error
// names the missing device, once however often the mapper is opened.
TEST(MidiOut, NoAudioDeviceStillOpensTheMapperAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "nosuchdevice", 1);  // each test runs in a process of its own
    testing::internal::CaptureStderr();
    for (int restart = 0; restart < 3; ++restart) {
        HMIDIOUT out = nullptr;
        ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
        EXPECT_EQ(MMSYSERR_NOERROR, midiOutShortMsg(out, 0x7F3C90));
        EXPECT_EQ(MMSYSERR_NOERROR, midiOutClose(out));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no sound device"), std::string::npos) << said;
    EXPECT_FALSE(platform::audio::OpenDevice());
}

// Told the notes of a tune before it is opened, the mapper loads the
// SoundFont cut down to them: the tune's note sounds, a drum the tune never
// plays does not. Told of that drum later, it loads the whole SoundFont
// beside, and the drum sounds.
TEST(MidiOut, PlaysTheNotesItWasToldOfAndLoadsTheWholeSoundFontForMore) {
    platform::midi::ExpectNotes({{false, 0, 60, 127}});
    HMIDIOUT out = nullptr;
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
    platform::audio::PauseDevice(true);
    EXPECT_GT(SoundingPeak(out), 1000);
    // Silence, and the reverberation's tail left to die away.
    EXPECT_EQ(MMSYSERR_NOERROR, midiOutClose(out));
    std::vector<int16_t> buffer(2 * 1024);
    for (int i = 0; i < 200; ++i) platform::audio::Render(buffer.data(), 1024);
    ASSERT_EQ(MMSYSERR_NOERROR, midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL));
    const DWORD drum = 0x7F2499;  // note 36 (bass drum), velocity 127, channel 10
    // The loudest of tries renders, each after a drum stroke (a drum dies
    // away within a few renders, so the last one alone says little).
    auto drumPeak = [&](int tries) {
        int peak = 0;
        for (int i = 0; i < tries && peak <= 1000; ++i) {
            midiOutShortMsg(out, drum);
            platform::audio::Render(buffer.data(), 1024);
            peak = std::max(peak, Peak(buffer));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return peak;
    };
    EXPECT_LT(drumPeak(20), 100) << "the cut-down SoundFont holds no drum";
    platform::midi::ExpectNotes({{true, 0, 36, 127}});
    EXPECT_GT(drumPeak(1000), 1000) << "the whole SoundFont has the drum";
    platform::audio::PauseDevice(false);
    EXPECT_EQ(MMSYSERR_NOERROR, midiOutClose(out));
}
