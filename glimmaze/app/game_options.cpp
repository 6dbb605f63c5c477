/*
 * Turns the command line into a GameOptions, and holds the window-size and render-scale arithmetic
 * that goes with it. ParseGameOptions walks the arguments once, handing values to small strict
 * parsers that report failure by returning false; it alone words the error messages. Numbers are
 * checked digit by digit, so signs, spaces and trailing text are refused. FitWindowSize works on
 * plain numbers and needs no window, and ParseRenderScale and FormatRenderScale are a pair: what
 * one writes for a scale in range, the other reads back.
 */
#include "glimmaze/app/game_options.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "glimmaze_version.h"

GameOptions g_options;

namespace {

// The defaults and ranges quoted here are plain text, so they must be changed by hand together
// with GameOptions and the parsers below.
const char USAGE[] =
    "Usage: Glimmaze [OPTION]...\n"
    "A 3D maze game: eat every apple and keep away from the creatures.\n"
    "\n"
    "Options:\n"
    "  --windowed[=WxH]  play in a centred window of W x H pixels (default 1024x768,\n"
    "                    less on a screen too small for it)\n"
    "  --fullscreen      play full screen (the default)\n"
    "  --display=N       play on monitor N (0, the default, is the primary)\n"
    "  --mute            no sound at all (the audio device is not opened)\n"
    "  --no-music        sound effects only, no background tune\n"
    "  --reset-settings  forget the saved settings (window, display, sound, music)\n"
    "  --record FILE     write the game to FILE as a replay\n"
    "  --trace FILE      write the game's state after every frame to FILE (JSON lines)\n"
    "  --replay FILE     show the replay FILE in real time (P pauses, Esc ends it)\n"
    "  --render-scale=F  draw the scene at F (0.25 to 1, default 1) times the window's\n"
    "                    size, scaled up to it; the texts stay sharp (for slow,\n"
    "                    software-drawn OpenGL)\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Keys:\n"
    "  Up / Down     walk forward / back\n"
    "  Left / Right  turn\n"
    "  Ctrl          jump (over walls, onto their tops)\n"
    "  Space         start, resume after a lost life, restart after game over\n"
    "  Shift         on the best-scores screen: clear the table\n"
    "  P             pause / resume\n"
    "  M             sound off / on\n"
    "  F11           full screen / window\n"
    "  Alt+Space     window menu (About)\n"
    "  Esc           quit\n"
    "\n"
    "Gamepad (any pad SDL knows; more in ~/.config/glimmaze/gamecontrollerdb.txt):\n"
    "  D-pad, left stick   Up / Down / Left / Right\n"
    "  A (south)           Ctrl (jump); OK in dialogs\n"
    "  B (east)            Cancel in dialogs\n"
    "  X (west)            P (pause)\n"
    "  Y (north)           Shift (best-scores screen: clear)\n"
    "  Start               Space (start, resume); OK in dialogs\n"
    "  Back                Esc (quit); Cancel in dialogs\n"
    "  Left / right shoulder  M (sound) / F11 (full screen)\n"
    "  Name entry: up / down change the letter at the cursor, left / right move it.\n"
    "  Unplugging the pad in play pauses; Start resumes.\n";

// A whole decimal number from lo to hi, nothing else; false otherwise.
bool ParseNumber(const char* text, size_t length, int lo, int hi, int& value)
{
    // Nine digits at most keep n below 1000000000, which fits even a 32-bit long, so the loop
    // cannot overflow before the range check.
    if (length == 0 || length > 9)
        return false;
    long n = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
    }
    if (n < lo || n > hi)
        return false;
    value = (int)n;
    return true;
}

// "WxH" with both sides in the allowed range.
bool ParseSize(const char* text, int& width, int& height)
{
    const char* x = std::strchr(text, 'x');
    if (!x)
        return false;
    // The split is at the first x; a second one lands in the height and is refused as a non-digit.
    // The width may already be written when the height fails.
    return ParseNumber(text, (size_t)(x - text), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, width) &&
           ParseNumber(x + 1, std::strlen(x + 1), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, height);
}

// The value after "name=" when arg is that option with a value, else null.
const char* ValueOf(const char* arg, const char* name)
{
    size_t n = std::strlen(name);
    // The = must follow the name at once, so --windowedX gives null, while --windowed= gives an
    // empty string, which is not null and is left to the caller to refuse.
    return std::strncmp(arg, name, n) == 0 && arg[n] == '=' ? arg + n + 1 : nullptr;
}

// The file named by --record, --trace or --replay (with or without "=FILE"),
// else null.
std::string* FileOption(const char* arg, GameOptions& options)
{
    // Each name is paired with a pointer to the GameOptions member it fills, so one branch in
    // ParseGameOptions serves all three options.
    const struct {
        const char* name;
        std::string GameOptions::*file;
    } files[] = {
        {"--record", &GameOptions::recordPath},
        {"--trace", &GameOptions::tracePath},
        {"--replay", &GameOptions::replayPath},
    };
    for (const auto& f : files)
        if (!std::strcmp(arg, f.name) || ValueOf(arg, f.name))
            return &(options.*f.file);
    return nullptr;
}

}  // namespace

OptionsResult ParseGameOptions(int argc, const char* const* argv, GameOptions& out, std::string& error)
{
    // Everything is gathered in a local copy, so out keeps its old contents on HELP, VERSION and
    // BAD, even when a parser has stored half a value.
    GameOptions options;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        const char* value = nullptr;
        if (!std::strcmp(arg, "-h") || !std::strcmp(arg, "--help"))
            return OptionsResult::HELP;
        if (!std::strcmp(arg, "--version"))
            return OptionsResult::VERSION;
        if (!std::strcmp(arg, "--windowed")) {
            // No size is touched here: after --windowed=800x600 a later bare --windowed still
            // means 800 x 600.
            options.windowed = true;
            options.screenGiven = true;
        } else if ((value = ValueOf(arg, "--windowed"))) {
            if (!ParseSize(value, options.windowWidth, options.windowHeight)) {
                error = std::string("--windowed takes WxH, each side from ") + std::to_string(MIN_WINDOW_SIDE) +
                        " to " + std::to_string(MAX_WINDOW_SIDE) + " pixels (e.g. --windowed=1024x768), not '" +
                        value + "'";
                return OptionsResult::BAD;
            }
            options.windowed = true;
            options.screenGiven = true;
            options.windowSizeGiven = true;
        } else if (!std::strcmp(arg, "--fullscreen")) {
            options.windowed = false;
            options.screenGiven = true;
        } else if ((value = ValueOf(arg, "--display"))) {
            // The empty value of --display= fails here too, since ParseNumber refuses a length of
            // 0.
            if (!ParseNumber(value, std::strlen(value), 0, MAX_DISPLAY_INDEX, options.display)) {
                error = std::string("--display takes a monitor number (0 is the primary), not '") + value + "'";
                return OptionsResult::BAD;
            }
            options.displayGiven = true;
        } else if (!std::strcmp(arg, "--display")) {
            error = "--display needs a monitor number, e.g. --display=1";
            return OptionsResult::BAD;
        } else if (!std::strcmp(arg, "--mute")) {
            options.mute = true;
        } else if (!std::strcmp(arg, "--no-music")) {
            options.noMusic = true;
        } else if (!std::strcmp(arg, "--reset-settings")) {
            options.resetSettings = true;
        } else if (std::string* file = FileOption(arg, options)) {
            // --record FILE or --record=FILE (and the same for --trace, --replay)
            const char* given = std::strchr(arg, '=');
            // Without an = the next argument is the file name, whatever it looks like, and ++i
            // keeps the loop from reading it as an option.
            if (!given && i + 1 >= argc) {
                error = std::string(arg) + " needs a file name";
                return OptionsResult::BAD;
            }
            *file = given ? given + 1 : argv[++i];
            // Catches --record= as well as an empty separate argument.
            if (file->empty()) {
                error = std::string(arg) + " needs a file name";
                return OptionsResult::BAD;
            }
        } else if ((value = ValueOf(arg, "--render-scale")) || !std::strcmp(arg, "--render-scale")) {
            // The bare option comes here with value still null and gets the same message without
            // the quoted part; a separate next argument is not taken as the scale.
            if (!value || !ParseRenderScale(value, options.renderScale)) {
                error = std::string("--render-scale takes a number from 0.25 to 1 (e.g. --render-scale=0.5)") +
                        (value ? std::string(", not '") + value + "'" : std::string());
                return OptionsResult::BAD;
            }
            options.renderScaleGiven = true;
        } else if (arg[0] == '-') {
            // Options that take no value also end here when given one, such as --mute=1.
            error = std::string("unknown option '") + arg + "'";
            return OptionsResult::BAD;
        } else {
            error = std::string("unexpected argument '") + arg + "'";
            return OptionsResult::BAD;
        }
    }
    out = options;
    return OptionsResult::RUN;
}

bool FitWindowSize(int workWidth, int workHeight, bool given, int* width, int* height)
{
    if (workWidth <= 0 || workHeight <= 0)
        return false;
    // The products are taken in long long, so large sides cannot overflow an int; the divisions
    // round down, so the bounds never exceed the 90 %.
    const long long boundWidth = workWidth * 9LL / 10, boundHeight = workHeight * 9LL / 10;  // the 90 %
    const long long w = *width, h = *height;
    if (!given) {
        // For 1024 x 768 on a 1000 x 700 work area the bounds are 900 and 630: the height becomes
        // min(630, 675) = 630, already divisible by 3, and the width 840. The minimum is applied
        // to the height before the width is derived, which keeps the shape exact.
        if (w > boundWidth || h > boundHeight) {
            // The largest 4 : 3 size (a height divisible by 3) inside the 90 %.
            const long long side = std::min(boundHeight, boundWidth * 3 / 4) / 3 * 3;
            *height = (int)std::max<long long>(MIN_WINDOW_SIDE, side);
            *width = *height * 4 / 3;
        }
        // False even after shrinking, since the return value reports only the reduction of a size
        // that was asked for.
        return false;
    }
    // A given size that just fits is kept, although it is over the 90 %; only one larger than the
    // work area is cut down to that bound.
    if (w <= workWidth && h <= workHeight)
        return false;
    // Compares boundWidth / w with boundHeight / h by cross-multiplying, without fractions. For
    // 2000 x 1000 on 1600 x 900 the bounds are 1440 and 810; 1440000 <= 1620000, so the width
    // becomes 1440 and the height 1000 * 1440 / 2000 = 720.
    if (boundWidth * h <= boundHeight * w) {  // the width decides
        *width = (int)boundWidth;
        *height = (int)(h * boundWidth / w);
    } else {
        *height = (int)boundHeight;
        *width = (int)(w * boundHeight / h);
    }
    *width = std::max((int)MIN_WINDOW_SIDE, *width);
    *height = std::max((int)MIN_WINDOW_SIDE, *height);
    // The minimum comes last and may break the shape: 10000 x 200 on 1600 x 900 scales to 1440 x
    // 28 and ends as 1440 x 160.
    return true;
}

bool ParseRenderScale(const std::string& text, double& value)
{
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Either side of the point may be missing only in the form .5; a lone point, 1. and 01 are
    // refused, and a second point fails the digit test on the fraction.
    if (whole.size() > 1 || fraction.size() > 6 || (whole.empty() && fraction.empty()) ||
        (point != std::string::npos && fraction.empty()) ||
        whole.find_first_not_of("0123456789") != std::string::npos ||
        fraction.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Counting in whole millionths keeps the range check exact. For .75 the start is 0, then 7 *
    // 100000 and 5 * 10000 make 750000.
    long millionths = whole.empty() ? 0 : (whole[0] - '0') * 1000000L;
    long unit = 100000;
    for (char digit : fraction) {
        millionths += (digit - '0') * unit;
        unit /= 10;
    }
    if (millionths < 250000 || millionths > 1000000)
        return false;
    value = millionths / 1e6;
    return true;
}

std::string FormatRenderScale(double value)
{
    // Rounding, not truncation, so that a product a hair under a whole number does not lose a
    // millionth.
    const long millionths = std::lround(value * 1e6);
    std::string text = std::to_string(millionths / 1000000);
    // Adding 1000000 keeps the leading zeros: 0.05 gives 1050000, without its first digit 050000,
    // and after trimming 05. For 1 nothing remains and the point is left out.
    std::string fraction = std::to_string(1000000 + millionths % 1000000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? text : text + "." + fraction;
}

void PrintUsage(FILE* out)
{
    std::fputs(USAGE, out);
}

void PrintVersion(FILE* out)
{
    // The parts are joined as adjacent literals, so GLZ_VERSION must be a string literal.
    std::fputs("Glimmaze " GLZ_VERSION "\n", out);
}
