#pragma once
// GlimmazeUninst: removes an installed copy of the game (its files in the
// current directory, its Programs-menu folder and shortcuts, its desktop
// shortcuts) and then says so in the "Finished" dialog.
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

// Steps 4 to 7 of a run: every deletion, failures silent.
void RemoveGameFiles();
void RemoveProgramsShortcuts();
void RemoveDesktopShortcuts();

// The whole run; returns the exit status (always 0).
int RunUninstaller();
