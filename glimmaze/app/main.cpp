#include <cstdio>
#include <filesystem>
#include <string>

#include "glimmaze/app/frame_watch.h"
#include "glimmaze/app/game_options.h"
#include "glimmaze/app/glimmaze_app.h"
#include "glimmaze/app/replay_session.h"
#include "glimmaze/app/resources.h"
#include "glimmaze/app/settings_file.h"
#include "platform/app/startup.h"

static CGlimmazeApp theApp;

// The files the game opens by bare name from its folder (scores.dat aside,
// which the game makes itself).
static const char* const DATA_FILES[] = {
    "wood.bmp", "board.bmp", "top.bmp", "LandScape.bmp", "Enemy1.bmp", "Hero.bmp",
    "Shadow.bmp", "First.jpg", "eat.wav", "death.wav", "over.wav", "SONAT_A1.MID",
};

// The player's settings from the last runs, for what the command line left
// open; from now on the player's changes are kept. --reset-settings forgets
// them: the file goes, and this run starts from the defaults.
static void UseSavedSettings()
{
    const std::string path = SettingsPath();
    std::string problem;
    if (g_options.resetSettings)
        std::remove(path.c_str());
    else
        g_settings = LoadSettings(path, &problem);
    if (!problem.empty())
        std::fprintf(stderr, "Glimmaze: %s\n", problem.c_str());
    if (!ApplySettings(g_settings, CountMonitors(), g_options))
        std::fprintf(stderr, "Glimmaze: the saved monitor %d is not connected; playing on the primary\n",
                     g_settings.display);
    if (g_options.replayPath.empty())  // a replay changes no settings
        KeepSettingsIn(path);
}

// --replay: the recording, checked before anything shows; by default in a
// window of the recorded size.
static bool PrepareReplay()
{
    std::string error, warning;
    if (!LoadReplay(g_options.replayPath, error, warning)) {
        std::fprintf(stderr, "Glimmaze: %s\n", error.c_str());
        return false;
    }
    if (!warning.empty())
        std::fprintf(stderr, "Glimmaze: %s\n", warning.c_str());
    int width = 0, height = 0;
    ReplaySize(&width, &height);
    if (!g_options.screenGiven && width >= MIN_WINDOW_SIDE && height >= MIN_WINDOW_SIDE) {
        g_options.windowed = g_options.screenGiven = g_options.windowSizeGiven = true;
        g_options.windowWidth = width;
        g_options.windowHeight = height;
    }
    return true;
}

// --record's and --trace's file, named from where the game was started
// (it goes on in its own folder): false after a message when it cannot be
// written.
static bool WritableFile(std::string& path)
{
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    if (!failed)
        path = absolute.string();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "Glimmaze: cannot write %s\n", path.c_str());
        return false;
    }
    std::fclose(file);
    return true;
}

int main(int argc, char** argv)
{
    AfxSetResources(&g_glimmazeResources);
    std::string error;
    switch (ParseGameOptions(argc, argv, g_options, error)) {
    case OptionsResult::HELP:
        PrintUsage(stdout);
        return 0;
    case OptionsResult::VERSION:
        PrintVersion(stdout);
        return 0;
    case OptionsResult::BAD:
        std::fprintf(stderr, "Glimmaze: %s\n", error.c_str());
        PrintUsage(stderr);
        return 2;
    case OptionsResult::RUN:
        break;
    }
    // Started from another folder (a shortcut without a "start in" folder, a
    // terminal elsewhere): work in the program's own folder.
    if (!g_options.replayPath.empty() && !PrepareReplay())
        return 2;
    for (std::string* path : {&g_options.recordPath, &g_options.tracePath})
        if (!path->empty() && !WritableFile(*path))
            return 2;
    platform::StartInProgramFolder(DATA_FILES, sizeof DATA_FILES / sizeof DATA_FILES[0]);
    if (!platform::RequireDisplay())
        return 1;
    UseSavedSettings();
    g_watchFrames = true;
    if (g_options.display != 0) {
        const int monitors = CountMonitors();
        if (g_options.display >= monitors) {
            std::fprintf(stderr, "Glimmaze: there is no monitor %d (monitors found: %d, numbered from 0)\n",
                         g_options.display, monitors);
            return 2;
        }
    }
    return theApp.Run();
}
