#pragma once
// GlimmazeUninst: removes an installed copy of the game (its files in the
// current directory, its Programs-menu folder and shortcuts, its desktop
// shortcuts) and then says so in the "Finished" dialog.
//
// On this platform a shortcut is a desktop entry: each shortcut name of the
// table ("Glimmaze.lnk", "Korvane.url") is removed together with the entry of
// the same name ending in ".desktop". The install also puts down a starter
// and a menu icon outside the game folder; they go too when they are
// provably this install's (RemoveInstallAdditions).
#include <string>

#include "platform/app/afx.h"

enum {
    IDS_APP_TITLE = 103,
    IDS_WINDOW_CLASS = 109,
    IDD_FINISHED = 132,
    IDI_UNINSTALLER = 133,
    IDD_HIDDEN_WINDOW = 200,  // the never-shown window that owns the dialog
};

// The game's files, removed from the current directory in this order.
enum { GAME_FILE_COUNT = 15 };
extern const char* const g_gameFiles[GAME_FILE_COUNT];

// The final dialog: only Enter or its Close button end it.
class CFinishedDlg : public CDialog {
public:
    explicit CFinishedDlg(CWnd* owner) : CDialog(IDD_FINISHED, owner) {}
    BOOL OnInitDialog() override;  // the program's icon, small and large
    void OnCancel() override;      // Escape and the close box: nothing
};

// The starter PREFIX/bin/glimmaze exactly as the install writes it.
extern const unsigned char g_starterText[];
extern const unsigned g_starterLength;

// The deletions of a run, in this order after the window is made: the game's
// files, the Programs-menu shortcuts and folder, the desktop shortcuts.
// Failures are silent. The menu folders' caches are refreshed after their
// entries go.
void RemoveGameFiles();
void RemoveProgramsShortcuts();
void RemoveDesktopShortcuts();

// True, with PREFIX, when gameFolder is PREFIX/lib/glimmaze of an install:
// PREFIX/bin/glimmaze is a plain file (not a link) holding the starter's
// exact text. PREFIX is empty for an install into "/".
bool FindInstallPrefix(const std::string& gameFolder, std::string& prefix);
// After the desktop shortcuts, for an install whose game folder is the current directory
// (FindInstallPrefix): the same menu entries and folder under
// PREFIX/share/applications (when that is not the Programs folder), the
// starter and the menu icon at each size; then the caches of those folders.
// Nothing happens for any other current directory.
void RemoveInstallAdditions();

// The uninstaller's dialogs, strings and icons; main registers them
// (AfxSetResources) before the run.
extern const AfxResources g_uninstallerResources;

// The whole run; returns the exit status (always 0).
int RunUninstaller();
