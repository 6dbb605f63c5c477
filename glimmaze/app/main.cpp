#include <cstdio>
#include <string>

#include "glimmaze/app/game_options.h"
#include "glimmaze/app/glimmaze_app.h"

static CGlimmazeApp theApp;

int main(int argc, char** argv)
{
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
