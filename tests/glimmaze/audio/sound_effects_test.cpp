// The sound effects: one voice, the default sound in place of a missing
// file, and the game's numbers. The mixer is pumped by hand with its device
// paused, so nothing depends on the audio thread's pace.
#include "audio_fixture.h"
#include "glimmaze/game/game.h"
#include "platform/midi/mmsystem.h"
#include "platform/sound/mixer.h"
#include "platform/sound/playsound.h"

using platform::audio::CurrentEffect;

namespace {

class SoundEffectsTest : public audiotest::InTempFolder {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "on Windows PlaySoundA is winmm's: the project's mixer these cases inspect plays nothing";
#endif
        InTempFolder::SetUp();
        for (const char* name : {"eat.wav", "death.wav", "over.wav"}) CopyFromGame(name);
        ASSERT_TRUE(PlaySoundA(nullptr, nullptr, SND_ASYNC));
        ASSERT_TRUE(platform::audio::OpenDevice());
        platform::audio::PauseDevice(true);
        platform::audio::SetMusicSource(nullptr, nullptr);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        platform::audio::StopEffect();
        platform::audio::PauseDevice(false);
        InTempFolder::TearDown();
    }
    static std::vector<int16_t> Pump(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        platform::audio::Render(out.data(), frames);
        return out;
    }
};

}  // namespace

// A new effect cuts off the one playing and starts from its beginning: what
// sounds afterwards is exactly the new effect alone.
TEST_F(SoundEffectsTest, NewEffectCutsTheOnePlaying) {
    ASSERT_TRUE(PlaySoundA("death.wav", nullptr, SND_ASYNC));
    const size_t deathFrames = CurrentEffect().framesLeft;
    ASSERT_GT(deathFrames, 4410u);
    const std::vector<int16_t> alone = Pump(4410);

    ASSERT_TRUE(PlaySoundA("eat.wav", nullptr, SND_ASYNC));
    EXPECT_EQ("eat.wav", CurrentEffect().name);
    Pump(1000);
    ASSERT_TRUE(PlaySoundA("death.wav", nullptr, SND_ASYNC));
    EXPECT_EQ("death.wav", CurrentEffect().name);
    EXPECT_EQ(deathFrames, CurrentEffect().framesLeft);
    EXPECT_EQ(alone, Pump(4410));
    EXPECT_EQ(deathFrames - 4410, CurrentEffect().framesLeft);
}

// A name that is no readable WAV file plays the default sound, audibly.
TEST_F(SoundEffectsTest, MissingOrBrokenFilePlaysTheDefaultSound) {
    std::FILE* f = std::fopen("broken.wav", "wb");
    std::fputs("RIFF....WAVEjunk", f);
    std::fclose(f);
    for (const char* name : {"no-such.wav", "broken.wav", ""}) {
        ASSERT_TRUE(PlaySoundA(name, nullptr, SND_ASYNC)) << name;
        EXPECT_EQ("(default)", CurrentEffect().name) << name;
        const size_t frames = CurrentEffect().framesLeft;
        EXPECT_GT(frames, 44100u / 20) << name;
        EXPECT_LT(frames, 44100u) << name;
        int peak = 0;
        for (int16_t v : Pump(int(frames))) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 3000) << name;
        EXPECT_EQ("", CurrentEffect().name) << name;
    }
}

// The name is looked up at every call: a file removed since it last played
// gives the default sound, and one put back plays again.
TEST_F(SoundEffectsTest, FileRemovedDuringTheRunPlaysTheDefaultSound) {
    ASSERT_TRUE(PlaySoundA("death.wav", nullptr, SND_ASYNC));
    EXPECT_EQ("death.wav", CurrentEffect().name);
    ASSERT_EQ(0, std::rename("death.wav", "kept.wav"));
    ASSERT_TRUE(PlaySoundA("death.wav", nullptr, SND_ASYNC));
    EXPECT_EQ("(default)", CurrentEffect().name);
    ASSERT_EQ(0, std::rename("kept.wav", "death.wav"));
    ASSERT_TRUE(PlaySoundA("death.wav", nullptr, SND_ASYNC));
    EXPECT_EQ("death.wav", CurrentEffect().name);
}

TEST_F(SoundEffectsTest, GamePlaysEffectsByNumber) {
    struct Case { int number; BOOL result; const char* playing; };
    const Case cases[] = {
        {0, FALSE, ""}, {SOUND_EAT, TRUE, "eat.wav"}, {SOUND_DEATH, TRUE, "death.wav"},
        {SOUND_GAME_OVER, TRUE, "over.wav"}, {4, FALSE, ""}, {-1, FALSE, ""},
    };
    CGame game;
    for (const Case& c : cases) {
        platform::audio::StopEffect();
        EXPECT_EQ(c.result, game.PlaySoundEffect(c.number)) << c.number;
        EXPECT_EQ(c.playing, CurrentEffect().name) << c.number;
    }
}

// M's switch: the output volume silences what is mixed while the effect (and
// the music with it) keeps its place; back at full volume it sounds as mixed.
TEST_F(SoundEffectsTest, OutputVolumeSilencesWithoutStoppingTheEffect) {
    auto loudest = [](const std::vector<int16_t>& pcm) {
        int m = 0;
        for (int16_t s : pcm) m = std::max(m, std::abs(int(s)));
        return m;
    };
    ASSERT_TRUE(PlaySoundA("death.wav", nullptr, SND_ASYNC));
    const size_t frames = CurrentEffect().framesLeft;
    ASSERT_EQ(waveOutSetVolume(nullptr, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(loudest(Pump(4410)), 0);
    EXPECT_EQ(frames - 4410, CurrentEffect().framesLeft);  // it played on, unheard
    ASSERT_EQ(waveOutSetVolume(nullptr, 0xFFFFFFFFu), MMSYSERR_NOERROR);
    const std::vector<int16_t> loud = Pump(4410);
    EXPECT_GT(loudest(loud), 1000);
    // Half volume on the left only: left samples halved, right ones silent.
    ASSERT_TRUE(PlaySoundA("death.wav", nullptr, SND_ASYNC));
    const std::vector<int16_t> full = Pump(4410);
    ASSERT_TRUE(PlaySoundA("death.wav", nullptr, SND_ASYNC));
    waveOutSetVolume(nullptr, 0x00007FFFu);
    const std::vector<int16_t> half = Pump(4410);
    waveOutSetVolume(nullptr, 0xFFFFFFFFu);
    for (size_t i = 0; i < full.size(); i += 2) {
        ASSERT_NEAR(half[i], full[i] * 0x7FFF / 0xFFFF, 1) << i;
        ASSERT_EQ(half[i + 1], 0) << i;
    }
}
