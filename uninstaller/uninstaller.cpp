#include "uninstaller/uninstaller.h"

#include <unistd.h>

#include <string>

#include "platform/shell/shell.h"

const char* const g_gameFiles[GAME_FILE_COUNT] = {
    "board.bmp",     "death.wav",    "eat.wav",    "Enemy1.bmp",     "First.jpg",
    "Hero.bmp",      "LandScape.bmp", "Tunewright.dll", "SONAT_A1.MID", "top.bmp",
    "wood.bmp",      "Glimmaze",     "scores.dat", "over.wav",       "Shadow.bmp",
};

namespace {

const char* const PROGRAMS_SHORTCUTS[] = {"Glimmaze/Glimmaze.lnk", "Glimmaze/GlimmazeUninst.lnk",
                                          "Glimmaze/Korvane.url"};
const char* const PROGRAMS_FOLDER = "Glimmaze";
const char* const DESKTOP_SHORTCUTS[] = {"Glimmaze.lnk", "Korvane.url"};

// The whole current directory; empty when it cannot be read.
std::string CurrentDirectory()
{
    std::string path(260, '\0');
    for (;;) {
        DWORD length = GetCurrentDirectoryA((DWORD)path.size(), &path[0]);
        if (length == 0)
            return "";
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);  // too small: length is the size needed
    }
}

// One value of the shell-folders key, read whole whatever its length (a
// fixed buffer would silently skip long folder paths). False when the key or
// the value cannot be read.
bool ReadShellFolder(const char* name, std::string& folder)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SHELL_FOLDERS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    std::string buffer(128, '\0');
    DWORD size = (DWORD)buffer.size();
    LSTATUS status = RegQueryValueExA(key, name, nullptr, nullptr, (BYTE*)&buffer[0], &size);
    if (status == ERROR_MORE_DATA) {
        buffer.resize(size);
        status = RegQueryValueExA(key, name, nullptr, nullptr, (BYTE*)&buffer[0], &size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || size == 0)
        return false;
    buffer.resize(size);
    folder = buffer.c_str();
    return true;
}

std::string Join(const std::string& folder, const char* name)
{
    return folder + "/" + name;
}

// Deletes one file; a folder of that name is left alone (the C library's
// remove here would take an empty folder too, such as a game folder named
// like the game's program). Failure is silent.
void DeleteOneFile(const std::string& path)
{
    unlink(path.c_str());
}

}  // namespace

BOOL CFinishedDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON icon = LoadIconRes(IDI_UNINSTALLER);
    SetIcon(icon, FALSE);
    SetIcon(icon, TRUE);
    return TRUE;
}

void CFinishedDlg::OnCancel()
{
}

void RemoveGameFiles()
{
    std::string folder = CurrentDirectory();
    if (folder.empty())
        return;
    for (const char* name : g_gameFiles)
        DeleteOneFile(Join(folder, name));
}

void RemoveProgramsShortcuts()
{
    std::string programs;
    if (!ReadShellFolder("Programs", programs))
        return;
    for (const char* name : PROGRAMS_SHORTCUTS)
        DeleteOneFile(Join(programs, name));
    RemoveDirectoryA(Join(programs, PROGRAMS_FOLDER).c_str());  // only when empty
}

void RemoveDesktopShortcuts()
{
    std::string desktop;
    if (!ReadShellFolder("Desktop", desktop))
        return;
    for (const char* name : DESKTOP_SHORTCUTS)
        DeleteOneFile(Join(desktop, name));
}

int RunUninstaller()
{
    char title[100], className[100];
    LoadStringA(IDS_APP_TITLE, title, sizeof title);
    LoadStringA(IDS_WINDOW_CLASS, className, sizeof className);

    CDialog window;
    if (!window.Create(IDD_HIDDEN_WINDOW))
        return 0;
    window.SetWindowText(title);

    RemoveGameFiles();
    RemoveProgramsShortcuts();
    RemoveDesktopShortcuts();

    CFinishedDlg finished(&window);
    finished.DoModal();
    window.DestroyWindow();
    return 0;
}
