/*
 * Turns the player's settings into text and back, and carries them between the settings file,
 * g_settings and the game's options. At start the loaded settings fill in what the command line
 * left open. Later changes are made in g_settings first, and KeepSettings then writes the whole
 * file if they differ from s_kept. KeepSettingsIn has to come after g_settings is loaded, because
 * it takes the copy that later changes are compared with; until it has set a path, KeepSettings
 * writes nothing.
 */
#include "glimmaze/app/settings_file.h"

#include <cstdio>
#include <cstring>

#include "platform/file/replace_file.h"
#include "platform/file/user_files.h"

GameSettings g_settings;

namespace {

std::string s_path;  // where KeepSettings writes; empty: nowhere
GameSettings s_kept;  // what the file there holds

}  // namespace

namespace {

// Every line starts with '#', so ParseSettings skips this text when the file is read back.
const char HEADER[] =
    "# Glimmaze settings, written by the game when F11, M or the window's size\n"
    "# change. Yours to edit:  fullscreen = yes|no   window = WxH|auto\n"
    "# display = 0..63   sound = on|off   music = on|off   render_scale = 0.25..1\n";

std::string Trim(const std::string& s)
{
    // '\r' counts as blank, so a file with CRLF line ends reads the same. Once a first character
    // is found the search for the last one cannot fail: "  ab " gives 2 and 3, a length of 2.
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A whole decimal number from lo to hi, nothing else.
bool ReadNumber(const std::string& text, int lo, int hi, int& value)
{
    // Nine digits at most keep the value within a 32-bit long, so stol cannot throw. Signs and
    // inner blanks are refused as well.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long n = std::stol(text);
    if (n < lo || n > hi)
        return false;
    value = (int)n;
    return true;
}

// One of two words into a switch.
bool ReadSwitch(const std::string& text, const char* yes, const char* no, bool& value)
{
    if (text == yes || text == no) {
        value = text == yes;
        return true;
    }
    return false;
}

// "auto" is stored as 0 by 0. Otherwise the text splits at the first 'x': "800x600" gives "800"
// and "600", while "800x600x2" fails on "600x2". Both sides are read into locals first, so a bad
// height does not leave a new width beside the old height.
bool ReadWindow(const std::string& text, int& width, int& height)
{
    if (text == "auto") {
        width = height = 0;
        return true;
    }
    const size_t x = text.find('x');
    int w, h;
    if (x == std::string::npos || !ReadNumber(text.substr(0, x), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, w) ||
        !ReadNumber(text.substr(x + 1), MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, h))
        return false;
    width = w;
    height = h;
    return true;
}

// One "key = value" line into settings; "" when read, else what was wrong.
std::string ReadLine(const std::string& line, GameSettings& settings)
{
    // Only the first '=' splits the line; a later one belongs to the value. When a key is
    // repeated, the last good value stands.
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return "not 'key = value'";
    const std::string key = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
    bool ok;
    if (key == "fullscreen")
        ok = ReadSwitch(value, "yes", "no", settings.fullScreen);
    else if (key == "window")
        ok = ReadWindow(value, settings.windowWidth, settings.windowHeight);
    else if (key == "display")
        ok = ReadNumber(value, 0, MAX_DISPLAY_INDEX, settings.display);
    else if (key == "sound")
        ok = ReadSwitch(value, "on", "off", settings.sound);
    else if (key == "music")
        ok = ReadSwitch(value, "on", "off", settings.music);
    else if (key == "render_scale")
        ok = ParseRenderScale(value, settings.renderScale);
    else
        return "unknown key";
    return ok ? "" : "bad value for " + key;
}

}  // namespace

std::string ParseSettings(const std::string& text, GameSettings& out)
{
    std::string first;
    int problems = 0, number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        number++;
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        // Words only: a control or non-ASCII byte is damage, not a setting.
        bool plain = true;
        // Comment lines were skipped above, so they may hold other bytes. A tab between key and
        // '=' is refused here, though Trim would have removed it.
        for (unsigned char c : line)
            plain = plain && c >= 0x20 && c < 0x7F;
        const std::string wrong = plain ? ReadLine(line, out) : "not text";
        if (!wrong.empty() && problems++ == 0)
            first = "line " + std::to_string(number) + ": " + wrong;
    }
    if (problems > 1)
        first += " (and " + std::to_string(problems - 1) + " more)";
    return first;
}

// Writes each key that ReadLine knows, so a new setting needs a line in both. The result replaces
// the whole file, so comments the player added there do not survive a save.
std::string FormatSettings(const GameSettings& s)
{
    std::string text = HEADER;
    text += std::string("fullscreen = ") + (s.fullScreen ? "yes" : "no") + "\n";
    // The width alone decides: 0 means "auto", as ReadWindow stores it.
    text += "window = " +
            (s.windowWidth ? std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight) : "auto") + "\n";
    text += "display = " + std::to_string(s.display) + "\n";
    text += std::string("sound = ") + (s.sound ? "on" : "off") + "\n";
    text += std::string("music = ") + (s.music ? "on" : "off") + "\n";
    text += "render_scale = " + FormatRenderScale(s.renderScale) + "\n";
    return text;
}

// An empty path means there is no folder for settings: LoadSettings then gives the defaults and
// KeepSettings does nothing.
std::string SettingsPath()
{
    const std::string folder = platform::UserConfigFolder();
    return folder.empty() ? folder : platform::InFolder(folder, "settings.ini");
}

GameSettings LoadSettings(const std::string& path, std::string* problem)
{
    GameSettings settings;
    problem->clear();
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file)
        return settings;  // missing: the defaults, nothing to say
    // One byte more than the limit, so that a file too large shows in the count read, without
    // asking for its size; one of exactly the limit is still accepted.
    std::string text(MAX_SETTINGS_FILE_BYTES + 1, '\0');
    const size_t got = std::fread(&text[0], 1, text.size(), file);
    // Asked before fclose, after which the stream can no longer be used.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        *problem = "cannot be read";
    else if (got > MAX_SETTINGS_FILE_BYTES)
        *problem = "larger than " + std::to_string(MAX_SETTINGS_FILE_BYTES) + " bytes, not read";
    else
        *problem = ParseSettings(text.substr(0, got), settings);
    if (!problem->empty())
        *problem = path + ": " + *problem + "; using the defaults for what could not be read";
    return settings;
}

// The steps go from folder to permission to writing, so that error names the first one that
// failed. It is set only when the result is false.
bool SaveSettings(const std::string& path, const GameSettings& settings, std::string* error)
{
    const std::string folder = platform::FolderOf(path);
    std::string reason;
    if (!platform::MakeFolders(folder)) {
        *error = "cannot make the folder " + folder;
        return false;
    }
    if (!platform::CanReplaceFile(path, &reason)) {
        *error = "cannot write " + path + " (" + reason + ")";
        return false;
    }
    if (!platform::ReplaceFileContents(path, FormatSettings(settings))) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// The command line wins over a saved value wherever its "given" flag is set. False means only that
// the saved monitor is not there; the other settings have been applied by then, and settings
// itself is unchanged, so a later save still names that monitor.
bool ApplySettings(const GameSettings& settings, int monitorCount, GameOptions& options)
{
    if (!options.screenGiven)
        options.windowed = !settings.fullScreen;
    if (!options.windowSizeGiven && settings.windowWidth) {
        options.windowWidth = settings.windowWidth;
        options.windowHeight = settings.windowHeight;
        // From here the saved size counts as a chosen one, so PlaceMainWindow passes it to
        // FitWindowSize as given.
        options.windowSizeGiven = true;
    }
    // Saved settings can only turn music off; "on" does not undo a noMusic already set.
    if (!settings.music)
        options.noMusic = true;
    if (!options.renderScaleGiven)
        options.renderScale = settings.renderScale;
    if (options.displayGiven || settings.display == 0)
        return true;
    // Indexes start at 0: with two monitors a saved 1 is used and a saved 2 is refused, leaving
    // options.display alone.
    if (settings.display >= monitorCount)
        return false;
    options.display = settings.display;
    return true;
}

void KeepSettingsIn(const std::string& path)
{
    s_path = path;
    // The copy comes from memory, not from the file, so nothing is written until a setting differs
    // from its value at this moment.
    s_kept = g_settings;
}

void KeepSettings()
{
    if (s_path.empty() || g_settings == s_kept)
        return;
    std::string error;
    if (!SaveSettings(s_path, g_settings, &error)) {
        std::fprintf(stderr, "Glimmaze: settings not kept: %s\n", error.c_str());
        // Clearing the path ends the saving after one failure, so the message does not return with
        // each later change.
        s_path.clear();
        return;
    }
    // Updated only after a successful save, so s_kept matches what was last written.
    s_kept = g_settings;
}
