#pragma once
// What a program needs of the machine before its first window, and how it
// ends when the system asks it to.
//
// What the game relies on:
// - RequireDisplay answers false, after one line on standard error, when no
//   window can be shown: no video driver at all, or only SDL's offscreen or
//   dummy driver (which would run the game unseen). The simulator and the
//   tests' headless mode are never refused.
// - StartInProgramFolder makes the data files, opened by bare name, findable
//   when the program is started from another folder.
// - SIGTERM, SIGINT and SIGHUP end every modal loop as Esc ends a dialog
//   (IDCANCEL), so the program's own shutdown runs and CWinApp::Run returns 0;
//   a message box shown by a helper process at that moment is closed with it.
//   A second signal of these ends the process at once.

namespace platform {

// False, after one line on standard error, when the program could not show a
// window. Always true in headless mode.
bool RequireDisplay();

// When the working folder holds none of the named files but the folder of the
// program's executable holds at least one, changes to the program's folder.
// Returns true when it changed folder.
bool StartInProgramFolder(const char* const names[], int count);

}  // namespace platform
