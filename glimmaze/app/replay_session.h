#pragma once
// The game's recordings (--record), traces (--trace) and replays (--replay):
// an observer of the main window's message loop (platform/app/input_observer.h).
#include <string>

class CGlimmazeDlg;

// --replay: reads and checks the recording before the game starts; false
// with a one-line reason in error (a file that cannot be read, not a replay,
// another format, a malformed line). warning: recorded by another version.
bool LoadReplay(const std::string& path, std::string& error, std::string& warning);
// The recorded window's size (after a LoadReplay).
void ReplaySize(int* width, int* height);

// Starts what the options ask for, once the main window is placed and the
// game initialised; stops it (everything written) as the window goes.
void StartReplaySession(CGlimmazeDlg* main);
void StopReplaySession();
