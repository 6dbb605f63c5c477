// The game's command line: a table of argument lists and what each gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glimmaze/app/frame_watch.h"
#include "glimmaze/app/game_options.h"
#include "platform/app/monitors.h"
#include "platform/headless/headless.h"

namespace {

struct OptionsCase {
    std::vector<const char*> args;  // after the program's name
    OptionsResult result;
    // For RUN: the options that result.
    bool windowed = false;
    int width = 1024, height = 768, display = 0;
    bool mute = false, noMusic = false;
    double renderScale = 1.0;
};

const OptionsCase kCases[] = {
    // Valid command lines.
    {{}, OptionsResult::RUN, false, 1024, 768, 0, false, false},
    {{"--windowed"}, OptionsResult::RUN, true, 1024, 768, 0, false, false},
    {{"--windowed=800x600"}, OptionsResult::RUN, true, 800, 600, 0, false, false},
    {{"--windowed=160x16384"}, OptionsResult::RUN, true, 160, 16384, 0, false, false},
    {{"--windowed=800x600", "--fullscreen"}, OptionsResult::RUN, false, 800, 600, 0, false, false},
    {{"--fullscreen", "--windowed"}, OptionsResult::RUN, true, 1024, 768, 0, false, false},
    {{"--display=1"}, OptionsResult::RUN, false, 1024, 768, 1, false, false},
    {{"--display=0", "--windowed=640x480"}, OptionsResult::RUN, true, 640, 480, 0, false, false},
    {{"--mute"}, OptionsResult::RUN, false, 1024, 768, 0, true, false},
    {{"--no-music"}, OptionsResult::RUN, false, 1024, 768, 0, false, true},
    {{"--mute", "--no-music"}, OptionsResult::RUN, false, 1024, 768, 0, true, true},
    {{"--render-scale=0.5"}, OptionsResult::RUN, false, 1024, 768, 0, false, false, 0.5},
    {{"--render-scale=.25"}, OptionsResult::RUN, false, 1024, 768, 0, false, false, 0.25},
    {{"--render-scale=1"}, OptionsResult::RUN, false, 1024, 768, 0, false, false, 1.0},
    {{"--render-scale=1.000000"}, OptionsResult::RUN, false, 1024, 768, 0, false, false, 1.0},
    {{"--render-scale=0.333333"}, OptionsResult::RUN, false, 1024, 768, 0, false, false, 0.333333},
    {{"--render-scale=0.75", "--render-scale=0.3"}, OptionsResult::RUN, false, 1024, 768, 0, false, false, 0.3},
    // Help and version win where they stand.
    {{"--help"}, OptionsResult::HELP},
    {{"-h"}, OptionsResult::HELP},
    {{"--windowed", "-h", "--bogus"}, OptionsResult::HELP},
    {{"--version"}, OptionsResult::VERSION},
    // Unknown options and malformed values.
    {{"--bogus"}, OptionsResult::BAD},
    {{"-x"}, OptionsResult::BAD},
    {{"-"}, OptionsResult::BAD},
    {{"extra"}, OptionsResult::BAD},
    {{"--windowed", "800x600"}, OptionsResult::BAD},
    {{"--bogus", "--help"}, OptionsResult::BAD},
    {{"--windowed="}, OptionsResult::BAD},
    {{"--windowed=800"}, OptionsResult::BAD},
    {{"--windowed=800x"}, OptionsResult::BAD},
    {{"--windowed=x600"}, OptionsResult::BAD},
    {{"--windowed=800x600x2"}, OptionsResult::BAD},
    {{"--windowed=-800x600"}, OptionsResult::BAD},
    {{"--windowed=+800x600"}, OptionsResult::BAD},
    {{"--windowed=800X600"}, OptionsResult::BAD},
    {{"--windowed=159x600"}, OptionsResult::BAD},
    {{"--windowed=800x16385"}, OptionsResult::BAD},
    {{"--windowed=99999999999x600"}, OptionsResult::BAD},
    {{"--windowed= 800x600"}, OptionsResult::BAD},
    {{"--display"}, OptionsResult::BAD},
    {{"--display="}, OptionsResult::BAD},
    {{"--display=-1"}, OptionsResult::BAD},
    {{"--display=one"}, OptionsResult::BAD},
    {{"--display=1.5"}, OptionsResult::BAD},
    {{"--display=64"}, OptionsResult::BAD},
    {{"--mute=yes"}, OptionsResult::BAD},
    {{"--fullscreen=1"}, OptionsResult::BAD},
    {{"--help=me"}, OptionsResult::BAD},
    {{"--Mute"}, OptionsResult::BAD},
    {{"--render-scale"}, OptionsResult::BAD},
    {{"--render-scale="}, OptionsResult::BAD},
    {{"--render-scale=0.2"}, OptionsResult::BAD},
    {{"--render-scale=0.249999"}, OptionsResult::BAD},
    {{"--render-scale=1.000001"}, OptionsResult::BAD},
    {{"--render-scale=2"}, OptionsResult::BAD},
    {{"--render-scale=0"}, OptionsResult::BAD},
    {{"--render-scale=-0.5"}, OptionsResult::BAD},
    {{"--render-scale=0,5"}, OptionsResult::BAD},
    {{"--render-scale=5e-1"}, OptionsResult::BAD},
    {{"--render-scale=0.5.1"}, OptionsResult::BAD},
    {{"--render-scale=1."}, OptionsResult::BAD},
    {{"--render-scale=."}, OptionsResult::BAD},
    {{"--render-scale=0.5000001"}, OptionsResult::BAD},
    {{"--render-scale=nan"}, OptionsResult::BAD},
    {{"--render-scale= 0.5"}, OptionsResult::BAD},
    {{"--render-scale", "0.5"}, OptionsResult::BAD},
};

std::string Describe(const OptionsCase& c)
{
    std::string s = "Glimmaze";
    for (const char* a : c.args)
        s += std::string(" '") + a + "'";
    return s;
}

TEST(GameOptions, EachCommandLineGivesItsResult)
{
    for (const OptionsCase& c : kCases) {
        SCOPED_TRACE(Describe(c));
        std::vector<const char*> argv = {"Glimmaze"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        GameOptions out;
        out.display = 99;  // untouched unless the line is RUN
        std::string error;
        OptionsResult result = ParseGameOptions((int)argv.size(), argv.data(), out, error);
        ASSERT_EQ((int)result, (int)c.result);
        if (result == OptionsResult::BAD) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(out.display, 99);
        }
        if (result != OptionsResult::RUN)
            continue;
        EXPECT_EQ(out.windowed, c.windowed);
        EXPECT_EQ(out.windowWidth, c.width);
        EXPECT_EQ(out.windowHeight, c.height);
        EXPECT_EQ(out.display, c.display);
        EXPECT_EQ(out.mute, c.mute);
        EXPECT_EQ(out.noMusic, c.noMusic);
        EXPECT_EQ(out.renderScale, c.renderScale);
        EXPECT_EQ(out.renderScaleGiven, std::any_of(c.args.begin(), c.args.end(), [](const char* a) {
                      return std::string(a).rfind("--render-scale", 0) == 0;
                  }));
    }
}

// A render scale written back reads as the same number.
TEST(GameOptions, RenderScalesFormatAsTheyRead)
{
    for (const char* text : {"0.25", "0.3", "0.5", "0.75", "0.333333", "1"}) {
        double value = 0;
        ASSERT_TRUE(ParseRenderScale(text, value)) << text;
        EXPECT_EQ(FormatRenderScale(value), text);
    }
}

// The line that suggests the render scale on a slow software renderer, and
// which renderers count as software.
TEST(GameOptions, SlowSoftwareFramesSuggestTheRenderScale)
{
    const struct {
        const char* renderer;
        bool software;
    } renderers[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true}, {"GDI Generic", true},
        {"Mesa DRI Intel(R) UHD Graphics 620", false}, {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, {nullptr, false},
    };
    for (const auto& r : renderers)
        EXPECT_EQ(IsSoftwareRenderer(r.renderer), r.software) << (r.renderer ? r.renderer : "(none)");
    const std::string line = RenderScaleAdvice(41.6, 1.0, "llvmpipe");
    EXPECT_NE(line.find("42 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("llvmpipe"), std::string::npos) << line;
    EXPECT_NE(line.find("--render-scale=0.5"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(RenderScaleAdvice(30, 0.4, "llvmpipe").find("--render-scale=0.25"), std::string::npos);
    EXPECT_EQ(RenderScaleAdvice(30, 0.25, "llvmpipe"), "");
}

// With no option the game is the designed one: full screen, primary monitor,
// effects and music.
TEST(GameOptions, DefaultsAreTheDesignedGame)
{
    GameOptions d;
    EXPECT_FALSE(d.windowed);
    EXPECT_EQ(d.display, 0);
    EXPECT_FALSE(d.mute);
    EXPECT_FALSE(d.noMusic);
    EXPECT_EQ(d.renderScale, 1.0);
}

// --record, --trace and --replay take a file, as the next argument or after
// "="; a missing or empty one is a malformed command line.
TEST(GameOptions, RecordTraceAndReplayTakeAFile)
{
    const struct {
        std::vector<const char*> args;
        OptionsResult result;
        const char *record, *trace, *replay;
    } cases[] = {
        {{"--record", "a.replay"}, OptionsResult::RUN, "a.replay", "", ""},
        {{"--record=a.replay", "--trace", "t.jsonl"}, OptionsResult::RUN, "a.replay", "t.jsonl", ""},
        {{"--replay", "--windowed"}, OptionsResult::RUN, "", "", "--windowed"},  // the next argument is the file
        {{"--windowed", "--replay=b.replay"}, OptionsResult::RUN, "", "", "b.replay"},
        {{"--trace=x", "--trace=y"}, OptionsResult::RUN, "", "y", ""},
        {{"--record"}, OptionsResult::BAD, "", "", ""},
        {{"--trace="}, OptionsResult::BAD, "", "", ""},
        {{"--replay", ""}, OptionsResult::BAD, "", "", ""},
        {{"--records=a"}, OptionsResult::BAD, "", "", ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"Glimmaze"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        GameOptions out;
        std::string error;
        ASSERT_EQ((int)ParseGameOptions((int)argv.size(), argv.data(), out, error), (int)c.result) << argv[1];
        EXPECT_EQ(out.recordPath, c.record) << argv[1];
        EXPECT_EQ(out.tracePath, c.trace) << argv[1];
        EXPECT_EQ(out.replayPath, c.replay) << argv[1];
        EXPECT_EQ(error.empty(), c.result == OptionsResult::RUN) << error;
    }
}

// --display numbers the monitors with the primary as 0, as GetMonitorInfoA
// flags it, wherever the system lists it; a headless run has one, the desktop.
TEST(GameOptions, MonitorZeroIsThePrimary)
{
    platform::EnableHeadless(800, 600);
    struct Listed {
        bool primary;
        RECT rect;
    };
    std::vector<Listed> listed;
    EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR m, HDC, RECT* rect, LPARAM data) -> BOOL {
        MONITORINFO info = {};
        info.cbSize = sizeof info;
        const bool primary = GetMonitorInfoA(m, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
        ((std::vector<Listed>*)data)->push_back({primary, *rect});
        return TRUE;
    }, (LPARAM)&listed);
    ASSERT_EQ(CountMonitors(), (int)listed.size());
    ASSERT_GE(listed.size(), 1u);
    const auto primary = std::find_if(listed.begin(), listed.end(), [](const Listed& l) { return l.primary; });
    ASSERT_NE(primary, listed.end());
    RECT r = {};
    ASSERT_TRUE(GetMonitorRect(0, &r));
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
              std::vector<LONG>({primary->rect.left, primary->rect.top, primary->rect.right, primary->rect.bottom}));
    EXPECT_FALSE(GetMonitorRect((int)listed.size(), &r));
    EXPECT_FALSE(GetMonitorRect(-1, &r));
#ifndef _WIN32  // Windows lists its real monitors in headless runs too
    EXPECT_EQ(listed.size(), 1u);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
#endif
}

}  // namespace

// The window's client size on work areas of today's screens: the default
// stays 1024 x 768 where 90 % of the area holds it and otherwise becomes the
// largest 4 : 3 size inside that 90 %; a given size changes (keeping its
// shape) only when the work area cannot hold it.
TEST(GameOptions, WindowSizeFitsTheWorkArea)
{
    struct Case {
        int workWidth, workHeight;
        bool given;
        int width, height;            // asked
        int wantWidth, wantHeight;    // placed
        bool reduced;
    };
    const Case cases[] = {
        {1920, 1080, false, 1024, 768, 1024, 768, false},
        {1920, 1040, false, 1024, 768, 1024, 768, false},  // a task bar's 40 pixels
        {1280, 720, false, 1024, 768, 864, 648, false},
        {1280, 680, false, 1024, 768, 816, 612, false},
        {1024, 768, false, 1024, 768, 920, 690, false},
        {800, 1280, false, 1024, 768, 720, 540, false},    // a portrait screen: the width decides
        {200, 150, false, 1024, 768, 213, 160, false},     // never below the smallest window
        {1280, 720, true, 800, 600, 800, 600, false},
        {1280, 720, true, 1280, 720, 1280, 720, false},    // as large as the area still fits
        {1280, 720, true, 1920, 1080, 1152, 648, true},
        {1280, 720, true, 1000, 1000, 648, 648, true},
        {1280, 720, true, 16384, 160, 1152, 160, true},
        {0, 0, true, 1920, 1080, 1920, 1080, false},       // no work area known: as asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.workWidth) + "x" + std::to_string(c.workHeight) + (c.given ? " given " : " default ") +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        int w = c.width, h = c.height;
        EXPECT_EQ(FitWindowSize(c.workWidth, c.workHeight, c.given, &w, &h), c.reduced);
        EXPECT_EQ(w, c.wantWidth);
        EXPECT_EQ(h, c.wantHeight);
    }
}
