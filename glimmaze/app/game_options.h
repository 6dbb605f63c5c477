#pragma once
// The game's command line. With no option the game runs as it always has:
// full screen on the primary display, with effects and music.
#include <cstdio>
#include <string>

#include "platform/app/wintypes.h"

struct GameOptions {
    bool windowed = false;    // a centred window with a title bar instead of full screen
    int windowWidth = 1024;   // the window's client size in pixels
    int windowHeight = 768;
    bool windowSizeGiven = false;  // --windowed=WxH named the size
    int display = 0;          // the monitor to play on; 0 is the primary
    bool mute = false;        // no sound at all: the audio device is never opened
    bool noMusic = false;     // effects only: the tune is never loaded
    bool screenGiven = false;   // --windowed or --fullscreen chose the screen
    bool displayGiven = false;  // --display chose the monitor
    bool resetSettings = false; // --reset-settings: the saved settings are forgotten
    std::string recordPath;     // --record FILE: the game written as a replay
    std::string tracePath;      // --trace FILE: the game's state after every frame (JSON lines)
    std::string replayPath;     // --replay FILE: a recording shown instead of a game
    double renderScale = 1.0;   // the scene drawn at this times the window's size, 0.25 to 1
    bool renderScaleGiven = false;  // --render-scale chose it
};

// The options of this run; the defaults until main() has parsed them.
extern GameOptions g_options;

enum class OptionsResult {
    RUN,      // options parsed into out
    HELP,     // -h or --help: print the usage, exit 0
    VERSION,  // --version: print the version, exit 0
    BAD,      // error holds a one-line reason: usage on stderr, exit 2
};

// Reads argv[1..argc-1] in order; the first -h, --help or --version ends the
// reading, the first unknown option or malformed value makes it BAD. Later
// options override earlier ones (--windowed then --fullscreen: full screen).
OptionsResult ParseGameOptions(int argc, const char* const* argv, GameOptions& out, std::string& error);

// A render scale as written on the command line and in the settings: a
// decimal number such as 0.5, 1 or .75 (digits and at most one point, at most
// six decimals) from 0.25 to 1. False for anything else.
bool ParseRenderScale(const std::string& text, double& value);
// The shortest such text for a scale (0.5, 0.75, 1).
std::string FormatRenderScale(double value);

void PrintUsage(FILE* out);
void PrintVersion(FILE* out);

// Window sizes outside this range are refused as malformed.
enum { MIN_WINDOW_SIDE = 160, MAX_WINDOW_SIDE = 16384, MAX_DISPLAY_INDEX = 63 };

// The monitors, the primary first: how many there are, and the rectangle of
// one of them with its work area (the part not taken by the desktop's task
// bars) when work is given (false when there is no such monitor).
int CountMonitors();
bool GetMonitorRect(int index, RECT* rect, RECT* work = nullptr);

// The window's client size on a monitor whose work area is workWidth x
// workHeight, from the asked *width x *height. The default size (given
// false) shrinks to at most 90 % of the work area on each side, staying
// 4 : 3; a given size that is larger than the work area on either side
// shrinks, keeping its shape, to the same 90 % (never below MIN_WINDOW_SIDE).
// Returns true when a given size was reduced. An empty work area changes
// nothing.
bool FitWindowSize(int workWidth, int workHeight, bool given, int* width, int* height);
