#pragma once
// Shared by the audio tests: a temporary game folder to run in, and a small
// MIDI tune of a chosen length.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/portable.h"
#include "platform/headless/headless.h"
#include "platform/app/system.h"
#include "platform/midi/mmsystem.h"

namespace audiotest {

// Runs the test in a fresh empty folder, the current directory.
class InTempFolder : public testing::Test {
protected:
    void SetUp() override {
        platform::EnableHeadless(640, 480);
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        m_oldDir = cwd;
        std::string pattern = testing::TempDir() + "glz_audio_XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        ASSERT_NE(nullptr, mkdtemp(buf.data()));
        m_dir = buf.data();
        ASSERT_EQ(0, chdir(m_dir.c_str()));
    }
    void TearDown() override {
        ASSERT_EQ(0, chdir(m_oldDir.c_str()));
        std::filesystem::remove_all(m_dir);
    }
    // Copies a file of the built game folder into the current folder.
    static void CopyFromGame(const std::string& name) {
        std::FILE* in = std::fopen((std::string(GAME_DIR) + "/" + name).c_str(), "rb");
        ASSERT_NE(nullptr, in) << name;
        std::FILE* out = std::fopen(name.c_str(), "wb");
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
        std::fclose(in);
        std::fclose(out);
    }

    std::string m_oldDir, m_dir;
};

// Writes a one-track tune that lasts exactly lengthMs (a multiple of 500):
// a program change and one note held to the end, at 120 beats per minute.
inline void WriteTune(const char* name, unsigned lengthMs) {
    const unsigned ticks = lengthMs / 500 * 480;
    std::vector<unsigned char> track = {0x00, 0xC0, 0x00, 0x00, 0x90, 60, 80};
    unsigned char vlq[4];
    int n = 0;
    for (unsigned v = ticks; n == 0 || v; v >>= 7) vlq[n++] = v & 0x7F;
    for (int i = n - 1; i >= 0; --i) track.push_back(vlq[i] | (i ? 0x80 : 0));
    track.insert(track.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                                       'M', 'T', 'r', 'k', 0, 0, 0, (unsigned char)track.size()};
    file.insert(file.end(), track.begin(), track.end());
    std::FILE* f = std::fopen(name, "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
}

// What opening the MIDI mapper gives here: MMSYSERR_NOERROR where there is
// MIDI output (the mapper is closed again), an error where there is none,
// as under Wine without a MIDI sequencer (error 69).
inline MMRESULT MapperResult() {
    HMIDIOUT out = nullptr;
    const MMRESULT result = midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL);
    if (result == MMSYSERR_NOERROR) midiOutClose(out);
    return result;
}

// Moves the virtual clock forward until GetTickCount reads tick (modulo 2^32).
inline void AdvanceClockTo(DWORD tick) { platform::AdvanceVirtualClock(DWORD(tick - GetTickCount())); }

}  // namespace audiotest
