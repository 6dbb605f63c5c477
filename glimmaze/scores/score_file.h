#pragma once
// Where the scores file lives, and what a killed save left behind.
#include <string>

// "scores.dat" in the game folder (the working folder) when it can be
// written there; otherwise the same name under the user's data folder
// (platform::UserDataFolder: $XDG_DATA_HOME/glimmaze, %LOCALAPPDATA%\Glimmaze),
// created when needed, with one line on standard error saying where the
// table goes.
std::string ChooseScoresFile();

// Removes "<scores file>.<pid>.tmp" files beside scoresFile whose process no
// longer runs (saves killed between writing and renaming). Returns how many.
int RemoveStaleSaves(const std::string& scoresFile);
