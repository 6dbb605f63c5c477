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
    int display = 0;          // the monitor to play on; 0 is the primary
    bool mute = false;        // no sound at all: the audio device is never opened
    bool noMusic = false;     // effects only: the tune is never loaded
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

void PrintUsage(FILE* out);
void PrintVersion(FILE* out);

// Window sizes outside this range are refused as malformed.
enum { MIN_WINDOW_SIDE = 160, MAX_WINDOW_SIDE = 16384, MAX_DISPLAY_INDEX = 63 };

// The monitors, the primary first: how many there are, and the rectangle of
// one of them (false when there is no such monitor).
int CountMonitors();
bool GetMonitorRect(int index, RECT* rect);
