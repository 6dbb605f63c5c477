// The SoundFont cut down to the game's tune, loaded through the back end's
// file callbacks, against the whole SoundFont: FluidSynth, set up as the
// game's synthesizer, must play the tune to the same samples from both.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/midi/sf2_subset.h"
#include "platform/midi/smf.h"
#include "platform/sdl/soundfont_cut.h"
#include "platform/sound/mixer.h"

namespace {

using platform::midi::MidiEvent;
using platform::midi::MidiSong;

// The General MIDI SoundFonts found here: the small one the game installs,
// the large common one where present, and GLZ_TEST_SOUNDFONT if set.
std::vector<std::string> SoundFonts() {
    // Each candidate is opened for reading, and only those that open are kept, in the order
    // listed. The result is empty on a machine with none of them, and callers have to allow for
    // that.
    std::vector<std::string> found;
    std::vector<std::string> paths = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
    if (const char* extra = std::getenv("GLZ_TEST_SOUNDFONT")) paths.push_back(extra);
    for (const std::string& path : paths) {
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            found.push_back(path);
        }
    }
    return found;
}

// A synthesizer with the game's settings and the loader of cut-down files.
struct Synth {
    // The initializers run before the constructor body, so the settings object already exists when
    // the body fills it in.
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;

    Synth() {
        // The values go in before new_fluid_synth, which takes its configuration from the settings
        // object. Both synthesizers of a comparison are built here, so a difference in their
        // output cannot come from their setup.
        fluid_settings_setnum(settings, "synth.sample-rate", platform::audio::MIX_RATE);
        fluid_settings_setnum(settings, "synth.gain", 0.8);
        fluid_settings_setint(settings, "synth.polyphony", 96);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        // With dynamic loading FluidSynth reads a preset's samples when a channel selects it, so
        // the file is also read while the song plays, not only at load time.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        synth = new_fluid_synth(settings);
    }
    ~Synth() {
        // The synthesizer refers to its settings, so it has to go first.
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }

    // The low four bits of the status are the channel and the high four the kind of message: 0x93
    // is a note-on for channel 3. Kinds without a case are ignored.
    void Apply(const MidiEvent& e) {
        const int ch = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth, ch, e.data1); break;
        // MIDI treats a note-on with velocity 0 as a note-off.
        case 0x90: e.data2 ? fluid_synth_noteon(synth, ch, e.data1, e.data2) : fluid_synth_noteoff(synth, ch, e.data1); break;
        case 0xA0: fluid_synth_key_pressure(synth, ch, e.data1, e.data2); break;
        case 0xB0: fluid_synth_cc(synth, ch, e.data1, e.data2); break;
        case 0xC0: fluid_synth_program_change(synth, ch, e.data1); break;
        case 0xD0: fluid_synth_channel_pressure(synth, ch, e.data1); break;
        // The bend is a 14-bit number sent low seven bits first: data1 0 and data2 64 give 64 << 7
        // = 8192, the centre position.
        case 0xE0: fluid_synth_pitch_bend(synth, ch, e.data1 | e.data2 << 7); break;
        default: break;
        }
    }

    // The whole song and two seconds of its tail, left then right channel.
    std::vector<float> Play(const MidiSong& song) {
        const double rate = platform::audio::MIX_RATE;
        // A song of 3,000,000 microseconds gives 5 seconds of frames per channel.
        const size_t frames = size_t((song.lengthUs / 1e6 + 2.0) * rate);
        std::vector<float> left(frames), right(frames);
        size_t done = 0;
        // Renders from where the last call stopped up to the absolute frame until. Nothing is
        // rendered when that frame is already reached, so events sharing a time are applied back
        // to back.
        auto renderTo = [&](size_t until) {
            // Keeps the writes inside the two buffers, even for an event beyond their end.
            until = std::min(until, frames);
            if (until > done)
                fluid_synth_write_float(synth, int(until - done), left.data(), int(done), 1, right.data(), int(done), 1);
            done = std::max(done, until);
        };
        for (const MidiEvent& e : song.events) {
            // The sound before an event is rendered first, so the event takes effect from its own
            // frame onwards. An event at 1,500,000 microseconds lands on frame 1.5 * rate, rounded
            // down.
            renderTo(size_t(e.timeUs * rate / 1e6));
            Apply(e);
        }
        renderTo(frames);
        left.insert(left.end(), right.begin(), right.end());
        return left;
    }
};

// ASSERT macros cannot be used in a function that returns a value, so a failed read is recorded
// and the song returned anyway; the caller's check for empty notes then stops the test. The path
// is relative to the working directory.
MidiSong TheTune() {
    MidiSong song;
    EXPECT_EQ(platform::midi::SMF_OK, platform::midi::ReadMidiFile("SONAT_A1.MID", &song));
    return song;
}

}  // namespace

TEST(SoundFontCut, TheTuneSoundsTheSameFromTheCutDownSoundFont) {
    const std::vector<std::string> soundFonts = SoundFonts();
    if (soundFonts.empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    const MidiSong song = TheTune();
    const std::vector<platform::midi::PlayedNote> notes = platform::midi::NotesPlayed(song);
    ASSERT_FALSE(notes.empty());
    for (const std::string& path : soundFonts) {
        SCOPED_TRACE(path);
        // A fresh pair for each SoundFont, so no channel state or sounding voice carries over.
        Synth whole, cut;
        ASSERT_NE(FLUID_FAILED, fluid_synth_sfload(whole.synth, path.c_str(), 1));
        // The loader has to be in place before the cut-down load on the next line.
        ASSERT_TRUE(platform::midi::AddCutDownLoader(cut.synth, cut.settings));
        ASSERT_NE(FLUID_FAILED, platform::midi::LoadCutDownSoundFont(cut.synth, path, notes));
        const std::vector<float> expected = whole.Play(song), got = cut.Play(song);
        float peak = 0;
        // Two silent renderings would also be equal, so the peak shows that the comparison is
        // about real sound.
        for (float v : expected) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << "the tune is heard";
        ASSERT_EQ(expected.size(), got.size());
        // The comparison is exact, with no tolerance. This form of std::mismatch takes no end for
        // the second range, which is why the sizes are asserted equal first. An index in the
        // second half of the vector belongs to the right channel.
        const auto differ = std::mismatch(expected.begin(), expected.end(), got.begin());
        EXPECT_TRUE(differ.first == expected.end())
            << "first different sample at " << (differ.first - expected.begin()) << " of " << expected.size();
    }
}

// What cannot be cut down loads nothing, and the synthesizer can still load
// the whole file through the same loader.
TEST(SoundFontCut, AFileThatIsNoSoundFontLoadsNothing) {
    const std::string path = testing::TempDir() + "not_a_soundfont.sf2";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("RIFF\x10\0\0\0sfbkLIST", f);
    std::fclose(f);
    Synth synth;
    ASSERT_TRUE(platform::midi::AddCutDownLoader(synth.synth, synth.settings));
    const std::vector<platform::midi::PlayedNote> notes = {{false, 0, 60, 100}};
    EXPECT_EQ(FLUID_FAILED, platform::midi::LoadCutDownSoundFont(synth.synth, path, notes));
    EXPECT_EQ(FLUID_FAILED, platform::midi::LoadCutDownSoundFont(synth.synth, path + ".missing", notes));
    // Neither failed load may leave an entry in the synthesizer's list of SoundFonts.
    EXPECT_EQ(0, fluid_synth_sfcount(synth.synth));
    const std::vector<std::string> soundFonts = SoundFonts();
    if (!soundFonts.empty()) {
        EXPECT_NE(FLUID_FAILED, fluid_synth_sfload(synth.synth, soundFonts[0].c_str(), 1));
    }
    std::remove(path.c_str());
}
