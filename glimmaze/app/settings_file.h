#pragma once
// The player's settings, kept between runs in a short text file the player
// may edit: settings.ini in the user's settings folder
// (platform::UserConfigFolder). Lines "key = value"; '#' or ';' start a
// comment line; blank lines are skipped. The keys and their values:
//   fullscreen = yes | no         full screen, or a window with a title bar
//   window     = WxH | auto       the window's client size (auto: the default)
//   display    = N                the monitor, 0 (the primary) to 63
//   sound      = on | off         the M key's switch
//   music      = on | off         off: effects only, as --no-music
//   render_scale = F              the scene's size over the window's, 0.25 to 1
// The game reads the file at start and writes it whole (replacing it
// atomically, as the scores file) when the player changes a setting in the
// game: F11, the window's size, M. Options on the command line win for their
// run and are never written. Only the game keeps settings: the simulator
// neither reads nor writes them.
#include <string>

#include "glimmaze/app/game_options.h"

struct GameSettings {
    bool fullScreen = true;
    int windowWidth = 0;  // 0 x 0: the default window size (FitWindowSize)
    int windowHeight = 0;
    int display = 0;
    bool sound = true;
    bool music = true;
    double renderScale = 1.0;

    bool operator==(const GameSettings& o) const
    {
        return fullScreen == o.fullScreen && windowWidth == o.windowWidth && windowHeight == o.windowHeight &&
               display == o.display && sound == o.sound && music == o.music && renderScale == o.renderScale;
    }
    bool operator!=(const GameSettings& o) const { return !(*this == o); }
};

// The largest file read; a larger one is not read at all.
enum { MAX_SETTINGS_FILE_BYTES = 16 * 1024 };

// Reads the text of a settings file over out, key by key: a line that cannot
// be read (unknown key, malformed or out-of-range value, not "key = value")
// leaves that setting as it was. Returns "" when every line was read, else a
// short description of the first problem ("line 3: unknown key 'colour'"),
// with the count of the others.
std::string ParseSettings(const std::string& text, GameSettings& out);

// The file's text for these settings, with a comment naming the values.
std::string FormatSettings(const GameSettings& settings);

// The settings file's path; empty when the system names no settings folder.
std::string SettingsPath();

// Reads the file at path: the defaults when it is missing, the defaults for
// what cannot be read otherwise (too large, unreadable, a bad line), with one
// line about it in *problem (empty when all was well).
GameSettings LoadSettings(const std::string& path, std::string* problem);

// Writes settings to path (making its folder), replacing the file whole;
// false with *error set when it could not.
bool SaveSettings(const std::string& path, const GameSettings& settings, std::string* error);

// This run's options from the saved settings, for every option the command
// line did not give. A saved display that this machine lacks falls back to
// the primary (returns false then; true otherwise).
bool ApplySettings(const GameSettings& settings, int monitorCount, GameOptions& options);

// The game's kept settings: what was read at start plus the player's changes
// since. Kept nowhere (the simulator, the tests) until KeepSettingsIn.
extern GameSettings g_settings;

// From now on KeepSettings writes to path; g_settings as it is now counts as
// what the file holds. An empty path keeps nothing.
void KeepSettingsIn(const std::string& path);

// Writes g_settings when it differs from what the file holds. A failure says
// so once on standard error and keeps nothing more this run.
void KeepSettings();
