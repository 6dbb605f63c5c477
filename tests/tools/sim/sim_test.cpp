// The simulator's scripts played for real in a copy of the game folder; the
// expected facts are read from the trace.
#include <gtest/gtest.h>
#include <png.h>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/system_command.h"

namespace fs = std::filesystem;

namespace {

// The exit code of a program std::system ran, -1 when it did not end by itself.
int ExitCode(int status)
{
#ifdef _WIN32
    return status;  // cmd.exe answers the program's exit code
#else
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// One trace line, with just enough JSON reading for its fixed layout.
struct TraceLine {
    std::string text;

    long Int(const std::string& key) const
    {
        size_t at = text.find("\"" + key + "\":");
        EXPECT_NE(at, std::string::npos) << key;
        return at == std::string::npos ? 0 : std::strtol(text.c_str() + at + key.size() + 3, nullptr, 10);
    }
    // Every number of the (possibly nested) array at key, in order.
    std::vector<double> Numbers(const std::string& key) const
    {
        std::vector<double> out;
        size_t at = text.find("\"" + key + "\":[");
        if (at == std::string::npos)
            return out;
        const char* p = text.c_str() + at + key.size() + 3;
        int depth = 0;
        do {
            if (*p == '[') {
                depth++;
                p++;
            } else if (*p == ']') {
                depth--;
                p++;
            } else if (*p == ',') {
                p++;
            } else {
                char* end;
                out.push_back(std::strtod(p, &end));
                if (end == p)
                    break;
                p = end;
            }
        } while (depth > 0 && *p);
        return out;
    }
    // The i-th best entry as "name,score".
    std::string Best(int i) const
    {
        size_t at = text.find("\"best\":[");
        for (int k = 0; k <= i && at != std::string::npos; k++)
            at = text.find("[\"", at + 1);
        if (at == std::string::npos)
            return "";
        size_t close = text.find(']', at);
        std::string entry = text.substr(at + 1, close - at - 1);
        entry.erase(std::remove(entry.begin(), entry.end(), '"'), entry.end());
        return entry;
    }
};

class SimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("glimmaze-sim-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(GAME_DIR))
            if (entry.is_regular_file() && entry.path().filename() != "scores.dat")
                fs::copy_file(entry.path(), dir / entry.path().filename());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a script (a file under tools/sim/scripts, or text) and returns its exit status.
    int Run(const std::string& script, bool isText = false, const std::string& extra = "")
    {
        fs::path scriptPath = isText ? dir / "script.sim" : fs::path(SOURCE_DIR) / "tools/sim/scripts" / script;
        if (isText)
            std::ofstream(scriptPath) << script;
#ifdef _WIN32
        std::string cmd = "cd /d \"" + dir.string() + "\" && glimmaze-sim.exe --size 320x240 --trace trace.jsonl " +
                          extra + " \"" + scriptPath.string() + "\" 2>stderr.txt";
        int status = RunSystemCommand(cmd);
#else
        std::string cmd = "cd '" + dir.string() + "' && ./glimmaze-sim --size 320x240 --trace trace.jsonl " + extra +
                          " '" + scriptPath.string() + "' 2>stderr.txt";
        int status = std::system(cmd.c_str());
#endif
        trace.clear();
        std::ifstream in(dir / "trace.jsonl");
        std::string line;
        while (std::getline(in, line))
            trace.push_back(TraceLine{line});
        return ExitCode(status);
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The first tick at which key has the given value, or -1.
    long FirstTick(const std::string& key, long value)
    {
        for (const TraceLine& t : trace)
            if (t.Int(key) == value)
                return t.Int("tick");
        return -1;
    }

    fs::path dir;
    std::vector<TraceLine> trace;
};

TEST_F(SimTest, SpaceStartsPlayAndTheFirstStepEatsTheStartApple)
{
    ASSERT_EQ(Run("first_apple.sim"), 0);
    ASSERT_EQ(trace.size(), 5u);  // tick 0 and four ticks
    const TraceLine& start = trace[0];
    EXPECT_EQ(start.Int("splash"), 1);
    EXPECT_EQ(start.Int("lives"), 3);
    EXPECT_EQ(start.Int("level"), 0);
    EXPECT_EQ(start.Int("apples"), 93);
    EXPECT_EQ(start.Int("rng"), 1);
    EXPECT_EQ(start.Numbers("pos"), (std::vector<double>{-5.5, -5.5, 0.5}));

    const TraceLine& playing = trace[1];
    EXPECT_EQ(playing.Int("splash"), 0);
    EXPECT_EQ(playing.Int("banner"), 1);
    EXPECT_EQ(playing.Int("bannerFrames"), 1);
    // Every enemy's first step from the middle of layout 0 goes to (0.15, 0, 0.5).
    std::vector<double> enemies = playing.Numbers("enemies");
    ASSERT_EQ(enemies.size(), 25u);
    for (int e = 0; e < 5; e++)
        EXPECT_FLOAT_EQ((float)enemies[e * 5], 0.15f);

    const TraceLine& eaten = trace[3];
    EXPECT_EQ(eaten.Int("score"), 5);
    EXPECT_EQ(eaten.Int("apples"), 92);
    EXPECT_FLOAT_EQ((float)eaten.Numbers("pos")[0], -5.35f);
}

TEST_F(SimTest, TheSameScriptGivesTheSameTrace)
{
    ASSERT_EQ(Run("walk_column.sim"), 0);
    std::string first = Read("trace.jsonl");
    ASSERT_EQ(Run("walk_column.sim"), 0);
    EXPECT_EQ(Read("trace.jsonl"), first);
    EXPECT_GT(first.size(), 10000u);
}

TEST_F(SimTest, WalkingEatsTheColumnSlidesAtTheWallAndJumps)
{
    ASSERT_EQ(Run("walk_column.sim"), 0);
    const TraceLine& stopped = trace[91];
    EXPECT_EQ(stopped.Int("score"), 65);  // the start apple and twelve more
    std::vector<double> pos = stopped.Numbers("pos");
    EXPECT_LT(pos[0], 6.75);              // stopped by the border wall's block
    EXPECT_LT(pos[1], -5.5);              // and slid along it toward -y
    // The jump's heights, one per drawn frame.
    const float heights[] = {0.7f, 0.9f, 1.1f, 1.3f, 1.5f, 1.7f, 1.9f, 1.7f, 1.5f, 1.3f, 1.1f, 0.5f};
    for (int i = 0; i < 12; i++) {
        const TraceLine& t = trace[92 + i];
        EXPECT_NEAR(t.Numbers("pos")[2], heights[i], 1e-5) << "jump frame " << i + 1;
        EXPECT_EQ(t.Int("jumping"), i < 11 ? 1 : 0);
    }
}

TEST_F(SimTest, AnEnemyTakesALifeAndSpaceResumesTheSameBoard)
{
    ASSERT_EQ(Run("lose_a_life.sim"), 0);
    long lost = FirstTick("lives", 2);
    ASSERT_GT(lost, 0);
    const TraceLine& caught = trace[lost];
    EXPECT_EQ(caught.Int("splash"), 1);
    EXPECT_EQ(caught.Int("over"), 0);
    std::vector<double> pos = caught.Numbers("pos");
    EXPECT_EQ(pos[0], -5.5);
    EXPECT_EQ(pos[1], -5.5);
    std::vector<double> enemies = caught.Numbers("enemies");
    for (int e = 0; e < 5; e++) {
        EXPECT_EQ(enemies[e * 5], 0.0);
        EXPECT_EQ(enemies[e * 5 + 1], 0.0);
    }
    // Waiting: the enemies stand still until Space.
    EXPECT_EQ(trace[lost + 1].Numbers("enemies"), enemies);
    const TraceLine& resumed = trace.back();
    EXPECT_EQ(resumed.Int("splash"), 0);
    EXPECT_EQ(resumed.Int("lives"), 2);
    EXPECT_EQ(resumed.Int("score"), 5);
    EXPECT_EQ(resumed.Int("apples"), 92);
}

TEST_F(SimTest, OneTickIsOneFrameAfterTheLostLifesPause)
{
    ASSERT_EQ(Run("lose_with_up_held.sim"), 0);
    EXPECT_EQ(trace.size(), 1u + 2 + 803);  // the start, then one line per tick asked for
    long lost = FirstTick("lives", 2);
    ASSERT_GT(lost, 0);
    std::vector<double> caught = trace[lost].Numbers("pos");
    EXPECT_EQ(caught[0], -5.5);
    EXPECT_EQ(caught[1], -5.5);
    // The next tick is one step along the heading: Up is still held.
    std::vector<double> next = trace[lost + 1].Numbers("pos");
    std::vector<double> fwd = trace[lost + 1].Numbers("fwd");
    EXPECT_NEAR(next[0], -5.5 + 0.15 * fwd[0], 1e-6);
    EXPECT_NEAR(next[1], -5.5 + 0.15 * fwd[1], 1e-6);
    EXPECT_NEAR(std::hypot(next[0] + 5.5, next[1] + 5.5), 0.15, 1e-6);
}

TEST_F(SimTest, ScriptsAreUtf8AndNamesAreTypedAsTheKeyboardTypesThem)
{
    std::string script = Read((fs::path(SOURCE_DIR) / "tools/sim/scripts/game_over_name.sim").string());
    size_t at = script.find("name Alice");
    ASSERT_NE(at, std::string::npos);
    script.replace(at, 10, "name Zo\xC3\xAB \xC3\x9Cnal");
    ASSERT_EQ(Run(script, true), 0);
    EXPECT_EQ(Read("scores.dat").substr(0, 12), "Zo\xEB \xDCnal\t5\r\n");
    long over = FirstTick("over", 1);
    ASSERT_GT(over, 0);
    EXPECT_NE(trace[over].text.find("[\"Zo\xC3\xAB \xC3\x9Cnal\",5]"), std::string::npos) << trace[over].text;
}

TEST_F(SimTest, GameOverAsksForTheNameAndTheTableSurvivesARestart)
{
    ASSERT_EQ(Run("game_over_name.sim"), 0);
    long over = FirstTick("over", 1);
    ASSERT_GT(over, 0);
    EXPECT_EQ(trace[over].Int("lives"), 0);
    EXPECT_EQ(trace[over].Int("splash"), 1);
    EXPECT_EQ(trace[over].Best(0), "Alice,5");
    EXPECT_EQ(trace[over].Best(1), "Nobody,0");
    // Once over, held keys and enemies stand still.
    EXPECT_EQ(trace.back().Numbers("pos"), trace[over].Numbers("pos"));
    EXPECT_EQ(trace.back().Int("rng"), trace[over].Int("rng"));
    std::string saved = Read("scores.dat");
    EXPECT_EQ(saved.substr(0, 9), "Alice\t5\r\n");

    // The next run reads the table back; Shift on the title changes nothing.
    ASSERT_EQ(Run("tick\ndown SHIFT\nup SHIFT\ntick\n", true), 0);
    EXPECT_EQ(trace[0].Best(0), "Alice,5");
    EXPECT_EQ(trace.back().Best(0), "Alice,5");
}

TEST_F(SimTest, CancelledNameIsSuperHeroAndShiftClearsTheTable)
{
    ASSERT_EQ(Run("game_over_shift.sim"), 0);
    long over = FirstTick("over", 1);
    ASSERT_GT(over, 0);
    EXPECT_EQ(trace[over].Best(0), "SuperHero,5");
    EXPECT_EQ(trace.back().Best(0), "Nobody,0");
    std::string defaults;
    for (int i = 0; i < 5; i++)
        defaults += "Nobody\t0\r\n";
    EXPECT_EQ(Read("scores.dat"), defaults);
}

TEST_F(SimTest, EscEndsTheRunAndWritesTheScores)
{
    ASSERT_EQ(Run("down SPACE\ntick 3\ndown ESCAPE\ntick 50\n", true), 0);
    EXPECT_EQ(trace.size(), 4u);  // no tick after Esc
    EXPECT_EQ(Read("scores.dat").size(), 5 * std::string("Nobody\t0\r\n").size());
}

TEST_F(SimTest, ShotWritesThePresentedFrame)
{
    ASSERT_EQ(Run("tick 2\nshot title.png\ndown SPACE\ntick 3\nshot play.png\n", true, "--size 200x150"), 0);
    for (const char* name : {"title.png", "play.png"}) {
        std::string png = Read(name);
        ASSERT_GT(png.size(), 100u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // IHDR width and height, big-endian at bytes 16 and 20.
        auto be32 = [&](size_t at) {
            return ((unsigned char)png[at] << 24) | ((unsigned char)png[at + 1] << 16) |
                   ((unsigned char)png[at + 2] << 8) | (unsigned char)png[at + 3];
        };
        EXPECT_EQ(be32(16), 200u);
        EXPECT_EQ(be32(20), 150u);
    }
}

// A shot's pixels, RGB from the top row down; empty when it cannot be read.
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Shot ReadShot(const fs::path& path)
{
    Shot shot;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str()))
        return shot;
    image.format = PNG_FORMAT_RGB;
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        shot.rgb.clear();
        return shot;
    }
    shot.width = (int)image.width;
    shot.height = (int)image.height;
    return shot;
}

// Where the pixels of one flat colour lie in a shot, and how many there are.
struct ColourSpread {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

ColourSpread SpreadOf(const Shot& shot, unsigned rgb)
{
    ColourSpread s;
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++) {
            const unsigned char* p = &shot.rgb[((size_t)y * shot.width + x) * 3];
            if (((unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2]) != rgb)
                continue;
            s.count++;
            s.left = std::min(s.left, x);
            s.right = std::max(s.right, x);
            s.top = std::min(s.top, y);
            s.bottom = std::max(s.bottom, y);
        }
    return s;
}

// The four counters with a four-digit score, on a wide screen where they do
// not fit at W - 150 and on a small one where the last falls below the
// window: each is drawn whole (as many pixels of its colour as on the other
// screen, none on the window's last column or row), and where the designed
// place fits (1024 x 768, score 0) the counters start there.
TEST_F(SimTest, CountersStayWholeInsideTheWindow)
{
    struct Counter {
        const char* name;
        unsigned rgb;
    };
    const Counter counters[] = {
        {"Apples", 0x00FF00}, {"Level", 0x00FFFF}, {"Lives", 0xFF0000}, {"Scores", 0xFF00FF}};
    // The level banner (in the Level counter's cyan) is gone after 100 frames.
    const char* const script = "down SPACE\nup SPACE\ntick 102\nscore 1090\ntick\nshot counters.png\n";
    std::vector<int> counts;
    for (const char* size : {"1280x720", "320x240"}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(Run(script, true, std::string("--size ") + size), 0) << Read("stderr.txt");
        ASSERT_EQ(trace.back().Int("score"), 1090);
        ASSERT_EQ(trace.back().Int("banner"), 0);
        ASSERT_EQ(trace.back().Int("splash"), 0);
        const Shot shot = ReadShot(dir / "counters.png");
        ASSERT_FALSE(shot.rgb.empty());
        for (size_t i = 0; i < 4; i++) {
            const ColourSpread s = SpreadOf(shot, counters[i].rgb);
            EXPECT_GT(s.count, 100) << counters[i].name;
            EXPECT_GE(s.left, 0) << counters[i].name;
            EXPECT_LT(s.right, shot.width - 1) << counters[i].name << " reaches the right edge";
            EXPECT_LT(s.bottom, shot.height - 1) << counters[i].name << " reaches the bottom edge";
            if (counts.size() < 4)
                counts.push_back(s.count);
            else
                EXPECT_EQ(s.count, counts[i]) << counters[i].name << " is not drawn whole";
        }
    }
    ASSERT_EQ(Run("down SPACE\nup SPACE\ntick 102\nshot counters.png\n", true, "--size 1024x768"), 0);
    ASSERT_EQ(trace.back().Int("banner"), 0);
    const Shot shot = ReadShot(dir / "counters.png");
    for (const Counter& counter : counters)
        EXPECT_GE(SpreadOf(shot, counter.rgb).left, 1024 - 150) << counter.name;
}

// The exact pixels of the counters' four colours in the right-hand column, as
// indices: only the texts' own bitmap pixels have them.
std::vector<size_t> CounterPixels(const Shot& shot)
{
    std::vector<size_t> found;
    for (int y = 60; y < 270 && y < shot.height; y++)
        for (int x = shot.width - 160; x < shot.width; x++) {
            const size_t i = (size_t)y * shot.width + x;
            const unsigned rgb = (unsigned)shot.rgb[i * 3] << 16 | (unsigned)shot.rgb[i * 3 + 1] << 8 | shot.rgb[i * 3 + 2];
            if (rgb == 0x00FF00 || rgb == 0x00FFFF || rgb == 0xFF0000 || rgb == 0xFF00FF)
                found.push_back(i);
        }
    return found;
}

// How much neighbouring pixels differ across the left half of a shot (no
// texts there): a scene drawn smaller and scaled up has less detail.
double DetailOf(const Shot& shot)
{
    double sum = 0;
    for (int y = 0; y < shot.height; y++)
        for (int x = 1; x < shot.width / 2; x++)
            for (int k = 0; k < 3; k++)
                sum += std::abs(shot.rgb[((size_t)y * shot.width + x) * 3 + k] -
                                shot.rgb[((size_t)y * shot.width + x - 1) * 3 + k]);
    return sum;
}

double MeanOf(const Shot& shot, int channel)
{
    double sum = 0;
    for (size_t i = channel; i < shot.rgb.size(); i += 3)
        sum += shot.rgb[i];
    return sum / (shot.rgb.size() / 3);
}

// The same play at render scales 1, 0.5 and 0.25: the same trace; a shot of
// the window's size whose scene loses detail as the scale falls but stays the
// same picture (the same mean colour within a few levels), and whose counters
// are the very pixels of the full-size shot: drawn at full size, sharp.
TEST_F(SimTest, TheRenderScaleDrawsTheSceneSmallerAndTheTextsSharp)
{
    const char* const script = "down SPACE\nup SPACE\ndown UP\ntick 30\nshot scaled.png\n";
    const char* const scales[] = {"1", "0.5", "0.25"};
    Shot shots[3];
    std::string firstTrace;
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(scales[i]);
        ASSERT_EQ(Run(script, true, std::string("--size 640x480 --render-scale ") + scales[i]), 0)
            << Read("stderr.txt");
        shots[i] = ReadShot(dir / "scaled.png");
        EXPECT_EQ(shots[i].width, 640);
        EXPECT_EQ(shots[i].height, 480);
        if (i == 0)
            firstTrace = Read("trace.jsonl");
        EXPECT_EQ(Read("trace.jsonl"), firstTrace);
    }
    const std::vector<size_t> sharp = CounterPixels(shots[0]);
    EXPECT_GT(sharp.size(), 500u) << "the counters at full size";
    for (int i = 1; i < 3; i++) {
        SCOPED_TRACE(scales[i]);
        EXPECT_EQ(CounterPixels(shots[i]), sharp);
        EXPECT_LT(DetailOf(shots[i]), 0.85 * DetailOf(shots[i - 1]));
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(MeanOf(shots[i], k), MeanOf(shots[0], k), 4.0) << "channel " << k;
    }
}

// The two ways of scaling up, straight into a framebuffer object and by way
// of the back buffer (drivers without framebuffer objects), at two scales:
// the same scene pixels filtered up the same way, so the same picture but for
// the filter's rounding (at most one level on a few pixels on Mesa; allowed:
// two levels on 1 % of the pixels), and the same trace. Also after a lost
// life's splash, over which neither target is held: both are made again.
TEST_F(SimTest, TheRenderScaleDrawsTheSamePictureThroughAFramebufferObjectAndByCopy)
{
    const std::string lostLife =
        Read((fs::path(SOURCE_DIR) / "tools/sim/scripts/lose_a_life.sim").string()) + "tick 10\nshot scaled.png\n";
    const struct {
        const char* scale;
        std::string script;
    } cases[] = {
        {"0.5", "down SPACE\nup SPACE\ndown UP\ntick 30\nshot scaled.png\n"},
        {"0.25", "down SPACE\nup SPACE\ndown UP\ntick 30\nshot scaled.png\n"},
        {"0.5", lostLife},
    };
    for (const auto& c : cases) {
        const char* const scale = c.scale;
        const std::string& script = c.script;
        SCOPED_TRACE(std::string(scale) + (&c == &cases[2] ? " after a lost life" : ""));
        const std::string common = std::string("--size 640x480 --summary --render-scale ") + scale;
        ASSERT_EQ(Run(script, true, common + " >summary.txt"), 0) << Read("stderr.txt");
        const Shot framebuffer = ReadShot(dir / "scaled.png");
        const std::string framebufferTrace = Read("trace.jsonl");
#ifndef _WIN32  // Mesa has framebuffer objects; a Windows driver may not
        EXPECT_NE(Read("summary.txt").find("scaled up by: framebuffer object\n"), std::string::npos)
            << Read("summary.txt");
#endif
        ASSERT_EQ(Run(script, true, common + " --scale-by-copy >summary.txt"), 0) << Read("stderr.txt");
        EXPECT_NE(Read("summary.txt").find("scaled up by: copy\n"), std::string::npos) << Read("summary.txt");
        const Shot copy = ReadShot(dir / "scaled.png");
        EXPECT_EQ(Read("trace.jsonl"), framebufferTrace);
        ASSERT_EQ(framebuffer.rgb.size(), copy.rgb.size());
        ASSERT_EQ(copy.rgb.size(), 640u * 480u * 3u);
        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < copy.rgb.size(); i += 3) {
            int most = 0;
            for (int k = 0; k < 3; k++)
                most = std::max(most, std::abs(framebuffer.rgb[i + k] - copy.rgb[i + k]));
            differing += most > 0;
            largest = std::max(largest, most);
        }
        EXPECT_LE(largest, 2);
        EXPECT_LE(differing, copy.rgb.size() / 3 / 100);
        EXPECT_EQ(CounterPixels(framebuffer), CounterPixels(copy));
        if (&c == &cases[2]) {  // and the scene is there: the picture at full size, less its detail
            ASSERT_EQ(Run(script, true, "--size 640x480"), 0) << Read("stderr.txt");
            const Shot full = ReadShot(dir / "scaled.png");
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(MeanOf(framebuffer, k), MeanOf(full, k), 4.0) << "channel " << k;
        }
    }
}

// The benchmark times the way out from the script's Esc, which the summary
// stamps on the system clock (the one the shell's date reads) as the key
// goes down; a script without Esc gets no stamp.
TEST_F(SimTest, TheSummaryStampsTheEscOnTheSystemClock)
{
    const auto now = [] {
        return (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const std::string label = "  Esc pressed at ";
    const long long before = now();
    ASSERT_EQ(Run("tick 5\ndown ESCAPE\ntick 5\n", true, "--summary >summary.txt"), 0) << Read("stderr.txt");
    const long long after = now();
    const std::string summary = Read("summary.txt");
    const size_t at = summary.find(label);
    ASSERT_NE(at, std::string::npos) << summary;
    const long long stamp = std::atoll(summary.c_str() + at + label.size());
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    ASSERT_EQ(Run("tick 5\n", true, "--summary >summary.txt"), 0) << Read("stderr.txt");
    EXPECT_EQ(Read("summary.txt").find(label), std::string::npos);
}

// A trace line without its tick number and pause flag: the state of the game.
std::string StateOf(const TraceLine& t)
{
    std::string s = t.text;
    s.erase(0, s.find(','));
    size_t at = s.find(",\"paused\":");
    if (at != std::string::npos)
        s.erase(at, std::string(",\"paused\":0").size());
    return s;
}

// Pausing in the middle of a walk, a turn and a jump: the paused ticks keep
// everything where it stood (held keys stay recorded), and after P the run
// goes on exactly as the same run without the pause.
TEST_F(SimTest, PauseHoldsEverythingAndPlayGoesOnFromWhereItStood)
{
    const std::string before = "down SPACE\nup SPACE\ntick 3\ndown UP\ndown LEFT\ntick 4\ndown CTRL\ntick\nup CTRL\ntick\n";
    const std::string after = "tick 20\nup LEFT\ntick 20\n";
    ASSERT_EQ(Run(before + after, true), 0);
    std::vector<TraceLine> plain = trace;
    ASSERT_EQ(plain.size(), 50u);
    ASSERT_EQ(Run(before + "down P\nup P\ntick 30\nshot a.png\ntick 3\nshot b.png\ndown P\nup P\n" + after, true),
              0);
    ASSERT_EQ(trace.size(), 83u);
    const TraceLine& last = trace[9];
    EXPECT_EQ(last.Int("paused"), 0);
    EXPECT_EQ(last.Int("jumping"), 1);  // a jump under way
    EXPECT_EQ(last.Int("keys"), 9);     // Up and Left held
    for (size_t i = 0; i < 10; i++)
        EXPECT_EQ(StateOf(trace[i]), StateOf(plain[i])) << "tick " << i;
    for (size_t i = 10; i < 43; i++) {
        EXPECT_EQ(trace[i].Int("paused"), 1) << "tick " << i;
        EXPECT_EQ(StateOf(trace[i]), StateOf(last)) << "tick " << i;
    }
    for (size_t i = 43; i < trace.size(); i++) {
        EXPECT_EQ(trace[i].Int("paused"), 0);
        EXPECT_EQ(StateOf(trace[i]), StateOf(plain[i - 33])) << "tick " << i;
    }
    // Every paused tick draws the same still picture.
    EXPECT_GT(Read("a.png").size(), 100u);
    EXPECT_EQ(Read("a.png"), Read("b.png"));
}

// P, M and F11 never set held-key bits; P on the splash does nothing; M and
// F11 change nothing of the game's state; Esc still ends a paused game.
TEST_F(SimTest, NewKeysLeaveTheHeldKeysAndTheSplashAlone)
{
    ASSERT_EQ(Run("down P\nup P\ndown M\ntick\nup M\ndown F11\nup F11\ntick\n"
                  "down SPACE\nup SPACE\ntick\ndown M\nup M\ndown F11\ntick\nup F11\n"
                  "down P\nup P\ntick\ndown ESCAPE\ntick\n",
                  true),
              0);
    ASSERT_EQ(trace.size(), 6u);  // no tick after Esc
    for (const TraceLine& t : trace)
        EXPECT_EQ(t.Int("keys"), 0) << t.text;
    EXPECT_EQ(trace[2].Int("splash"), 1);
    EXPECT_EQ(trace[2].Int("paused"), 0);
    EXPECT_EQ(trace[3].Int("splash"), 0);
    EXPECT_EQ(trace[4].Int("paused"), 0);
    EXPECT_EQ(trace[5].Int("paused"), 1);
    EXPECT_EQ(Read("scores.dat").size(), 5 * std::string("Nobody\t0\r\n").size());
}

// The test aids of long runs: "layout N" and the autopilot.
TEST_F(SimTest, LayoutMovesTheBoardAndTheAutopilotPlaysItAndLetsGoOfItsKeys)
{
    ASSERT_EQ(Run("layout 7\nauto 600\ntick\n", true), 0);
    ASSERT_EQ(trace.size(), 602u);
    // The first autopilot tick pressed Space on the title: play on layout 7.
    EXPECT_EQ(trace[1].Int("splash"), 0);
    EXPECT_EQ(trace[1].Int("level"), 6);
    EXPECT_EQ(trace[1].Int("lives"), 3);
    std::vector<double> start = trace[1].Numbers("pos");
    EXPECT_LT(std::hypot(start[0] + 5.5, start[1] + 5.5), 0.2);
    // It walks the maze eating apples (and may lose lives on the way).
    const TraceLine& last = trace[600];
    EXPECT_GE(last.Int("score"), 100);
    EXPECT_EQ(trace[1].Int("apples") - last.Int("apples"), last.Int("score") / 5);
    EXPECT_EQ(trace[601].Int("keys"), 0);

    // Mid-game: the layout changes, the hero and the enemies go to the start,
    // score and lives stay.
    ASSERT_EQ(Run("down SPACE\nup SPACE\nauto 300\nlayout 20\ntick\n", true), 0);
    const TraceLine& before = trace[300];
    const TraceLine& after = trace[301];
    EXPECT_EQ(after.Int("level"), 19);
    EXPECT_EQ(after.Int("score"), before.Int("score"));
    EXPECT_EQ(after.Int("lives"), before.Int("lives"));
    EXPECT_EQ(after.Int("banner"), 0);
    std::vector<double> pos = after.Numbers("pos");
    EXPECT_EQ(pos[0], -5.5f);
    EXPECT_EQ(pos[1], -5.5f);
}

TEST_F(SimTest, MalformedLinesStopWithTheirLineNumber)
{
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"tick\njump\n", "line 2"},
        {"# comment\n\ndown F1\n", "line 3"},
        {"down p\n", "line 1"},
        {"tick many\n", "line 1"},
        {"shot\n", "line 1"},
        {"tick\nscore\n", "line 2: score takes"},
        {"score -5\n", "line 1: score takes"},
        {"score 12x\n", "line 1: score takes"},
        {"tick\nname Zo\xEB\n", "line 2: not UTF-8"},
        {"# \xC0\xAF overlong\n", "line 1: not UTF-8"},
        {"layout 0\n", "line 1: layout takes"},
        {"layout 21\n", "line 1: layout takes"},
        {"layout\n", "line 1: layout takes"},
        {"auto -1\n", "line 1: auto takes"},
        {"pad down 0 z\n", "line 1: unknown pad button"},
        {"pad connect 16\n", "line 1: pad takes"},
        {"pad connect 0 a\n", "line 1: pad takes"},
        {"pad axis 0 leftx 32768\n", "line 1: pad axis takes"},
        {"pad axis 0 middle 5\n", "line 1: pad axis takes"},
        {"pad press 0 a\n", "line 1: pad takes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script, true), 2) << c.script;
        EXPECT_NE(Read("stderr.txt").find(c.expected), std::string::npos) << Read("stderr.txt");
    }
}

// A recorded game: the table it started with, the frames run while the
// window menu was open, and a last line cut short by a killed game left out.
// Another format is refused; another version of the game plays, warned.
TEST_F(SimTest, ARecordingReplaysItsDialogFramesUpToItsLastWholeLine)
{
    const std::string header = "# Glimmaze replay\n# format 1\n# game 0.0.1\n# size 200x150\n# date 2026-12-17T21:00:00Z\n"
                               "# best 120 Ann\n# best 0 SuperHero\n# best 0 SuperHero\n# best 0 SuperHero\n"
                               "# best 0 SuperHero\n";
    const std::string body = "down SPACE\nup SPACE\ntick 2\ndown ALT+SPACE\ndialog tick 3\ndialog down ESCAPE\n"
                             "up ALT+SPACE\ntick 2\ndown UP\nti";
    ASSERT_EQ(Run(header + body, true), 0) << Read("stderr.txt");
    ASSERT_EQ(trace.size(), 8u);  // the start, 2 ticks, 3 behind the menu, 2 more
    for (size_t i = 0; i < trace.size(); i++)
        EXPECT_EQ(trace[i].Int("tick"), (long)i);
    EXPECT_EQ(trace[0].Best(0), "Ann,120");
    EXPECT_NE(trace[3].Numbers("enemies"), trace[5].Numbers("enemies"));  // play goes on behind the menu
    EXPECT_NE(Read("stderr.txt").find("warning: "), std::string::npos);
    EXPECT_NE(Read("stderr.txt").find("recorded by Glimmaze 0.0.1"), std::string::npos);

    std::string other = header;
    other.replace(other.find("format 1"), 8, "format 7");
    EXPECT_EQ(Run(other + body, true), 2);
    EXPECT_NE(Read("stderr.txt").find("is a replay of format 7; this version replays format 1"), std::string::npos)
        << Read("stderr.txt");
}

// A whole game with pads only: the stick (its hysteresis included), the
// d-pad and A in play, a second pad plugged in during play, the playing pad
// unplugged (play pauses; Start on a third pad resumes), lives lost to the
// game over and its name entry typed with the pad. The same game on the
// keyboard, the same keys at the same ticks and the name typed, gives the
// same trace byte for byte.
TEST_F(SimTest, APadPlaysAsTheKeysItStandsFor)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build of the simulator has no virtual pads";
#endif
    const struct {
        const char* pad;
        const char* keys;
    } steps[] = {
        {"pad connect 0\n", "name Pat\n"},
        {"pad down 0 start\npad up 0 START\n", "down SPACE\nup SPACE\n"},
        {"tick 2\n", "tick 2\n"},
        {"pad axis 0 lefty -30000\n", "down UP\n"},
        {"tick 4\n", "tick 4\n"},
        {"pad axis 0 lefty -9000\npad axis 0 leftx 12000\n", ""},  // between the thresholds: no change
        {"tick 2\n", "tick 2\n"},
        {"pad axis 0 lefty 0\npad down 0 dpleft\n", "up UP\ndown LEFT\n"},
        {"tick 3\n", "tick 3\n"},
        {"pad up 0 dpleft\npad down 0 a\n", "up LEFT\ndown CTRL\n"},
        {"tick\n", "tick\n"},
        {"pad up 0 a\npad axis 0 leftx 0\n", "up CTRL\n"},
        {"tick 10\n", "tick 10\n"},
        {"pad connect 1\npad down 1 DPUP\n", "down UP\n"},
        {"tick 6\n", "tick 6\n"},
        {"pad disconnect 1\n", "up UP\ndown P\nup P\n"},
        {"tick 10\n", "tick 10\n"},
        {"pad connect 2\npad down 2 start\npad up 2 start\n", "down SPACE\nup SPACE\n"},
        {"tick 470\n", "tick 470\n"},
        {"pad down 2 start\npad up 2 start\n", "down SPACE\nup SPACE\n"},
        {"tick 400\n", "tick 400\n"},
        {"pad down 0 start\npad up 0 start\n", "down SPACE\nup SPACE\n"},
        {"tick 760\n", "tick 760\n"},
    };
    std::string padScript, keyScript;
    for (const auto& step : steps) {
        padScript += step.pad;
        keyScript += step.keys;
    }
    // The name entry that the last tick opens, typed with the pad: up and
    // down cycle the character at the cursor from a space (the d-pad or the
    // stick), right moves on, A is OK.
    const auto press = [](const char* button, int times) {
        std::string s;
        for (int i = 0; i < times; i++)
            s += std::string("pad down 0 ") + button + "\npad up 0 " + button + "\n";
        return s;
    };
    padScript += press("dpup", 17) + press("dpdown", 1) + press("dpright", 1);  // P
    for (int i = 0; i < 27; i++)
        padScript += "pad axis 0 lefty -32768\npad axis 0 lefty 0\n";          // a
    padScript += press("dpright", 1) + press("dpup", 46) + press("a", 1);         // t, OK
    ASSERT_EQ(Run(keyScript, true), 0) << Read("stderr.txt");
    const std::string byKeys = Read("trace.jsonl");
    fs::remove(dir / "scores.dat");  // both games start from the same table
    ASSERT_EQ(Run(padScript, true), 0) << Read("stderr.txt");
    EXPECT_TRUE(Read("trace.jsonl") == byKeys) << "the pad's trace differs from the keys' trace";
    EXPECT_EQ(Read("stderr.txt"), "");
    // What the game went through.
    EXPECT_EQ(FirstTick("paused", 1), 29) << "the unplugged pad paused play";
    EXPECT_GT(FirstTick("over", 1), 0) << "the game ended";
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().Best(0).substr(0, 4), "Pat,");
}

// A pad the script has not connected (or connected twice) stops the script
// with its line.
TEST_F(SimTest, APadCommandForAnAbsentPadStopsTheScript)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows build of the simulator has no virtual pads";
#endif
    const struct {
        const char* script;
        const char* expected;
    } cases[] = {
        {"tick\npad down 3 a\ntick\n", "line 2: pad 3 is not connected"},
        {"pad connect 1\npad connect 1\ntick\n", "line 2: pad 1 is already connected"},
        {"pad connect 1\npad disconnect 1\npad axis 1 leftx 5\n", "line 3: pad 1 is not connected"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script, true), 2) << c.script;
        EXPECT_NE(Read("stderr.txt").find(c.expected), std::string::npos) << Read("stderr.txt");
        EXPECT_LE(trace.size(), 2u) << "no tick after the failing line";
    }
}

}  // namespace
