// The game's drawing (walls first, compiled geometry)
// against the straightforward drawing, which the simulator keeps as the
// reference: every shot of a short play within two levels per channel at
// every pixel and with at most 0.01 % of the pixels different, and the same
// trace byte for byte.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/system_command.h"

namespace fs = std::filesystem;

namespace {

// Walks, turns both ways (the camera swings round, so walls show every
// side), eats apples (bursts), jumps onto and along a wall, loses a life to
// the enemies, waits on the splash until the camera has come to rest (the
// game's drawing then takes the splash picture back from the frame it kept)
// and resumes; then pauses (the dimmed frame with "Paused") and switches the
// sound off and on again (the notices).
const char* const SCRIPT = R"(tick 3
shot title.png
down SPACE
up SPACE
down UP
tick 30
shot walk1.png
tick 30
shot walk2.png
down LEFT
tick 12
shot turning.png
up LEFT
tick 40
shot walk3.png
down CTRL
tick 6
shot jump1.png
tick 20
shot jump2.png
up CTRL
down RIGHT
tick 24
shot turned.png
up RIGHT
tick 60
shot walk4.png
down RIGHT
tick 25
up RIGHT
tick 50
shot walk5.png
tick 150
shot late.png
tick 500
shot splash_at_rest.png
down SPACE
up SPACE
tick 30
shot resumed.png
down P
up P
tick 2
shot paused.png
down M
up M
tick 2
shot sound_off.png
down P
up P
down M
up M
tick 2
shot sound_on.png
)";

// Runs command in folder with the system's shell; its exit status, or -1.
int RunIn(const std::filesystem::path& folder, const std::string& command)
{
#ifdef _WIN32
    return RunSystemCommand("cd /d \"" + folder.string() + "\" && " + command);
#else
    const int status = std::system(("cd \"" + folder.string() + "\" && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

#ifdef _WIN32
const char* const SIM = "glimmaze-sim.exe";
#else
const char* const SIM = "./glimmaze-sim";
#endif

const char* const SHOTS[] = {"title", "walk1", "walk2", "turning", "walk3", "jump1",
                             "jump2", "turned", "walk4", "walk5", "late", "splash_at_rest",
                             "resumed", "paused", "sound_off", "sound_on"};

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("glimmaze-drawing-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::remove_all(dir);
        for (const char* mode : {"reference", "game"}) {
            fs::create_directories(dir / mode);
            for (const auto& entry : fs::directory_iterator(GAME_DIR))
                if (entry.is_regular_file() && entry.path().filename() != "scores.dat")
                    fs::copy_file(entry.path(), dir / mode / entry.path().filename());
        }
        std::ofstream(dir / "script.sim") << SCRIPT;
    }
    void TearDown() override { fs::remove_all(dir); }

    int Play(const std::string& mode, const std::string& size, const std::string& flags)
    {
        return RunIn(dir / mode, std::string(SIM) + " --size " + size + " --trace trace.jsonl " + flags +
                                     " ../script.sim 2>stderr.txt");
    }
    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // picture-diff's verdict line and exit status for one shot.
    int Compare(const std::string& shot, std::string& verdict)
    {
        const fs::path out = dir / "verdict.txt";
        const int status = RunIn(dir, std::string("\"") + PICTURE_DIFF + "\" \"" + (dir / "reference" / shot).string() +
                                          "\" \"" + (dir / "game" / shot).string() + "\" >\"" + out.string() + "\" 2>&1");
        verdict = Read(out);
        return status;
    }

    fs::path dir;
};

TEST_F(DrawingTest, ShotsMatchTheStraightforwardDrawingAndTheTraceIsTheSame)
{
    for (const char* size : {"640x480"}) {
        ASSERT_EQ(Play("reference", size, "--straightforward"), 0) << Read(dir / "reference/stderr.txt");
        ASSERT_EQ(Play("game", size, ""), 0) << Read(dir / "game/stderr.txt");
        const std::string trace = Read(dir / "game/trace.jsonl");
        EXPECT_GT(trace.size(), 10000u);
        EXPECT_EQ(trace, Read(dir / "reference/trace.jsonl")) << size;
        for (const char* shot : SHOTS) {
            std::string verdict;
            EXPECT_EQ(Compare(std::string(shot) + ".png", verdict), 0) << size << " " << shot << ": " << verdict;
        }
        // The kept picture is the very picture drawn anew.
        std::string verdict;
        Compare("splash_at_rest.png", verdict);
        EXPECT_EQ(verdict.rfind("0 of ", 0), 0u) << verdict;
    }
}

}  // namespace
