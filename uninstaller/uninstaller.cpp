#include "uninstaller/uninstaller.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/shell/shell.h"

const char* const g_gameFiles[GAME_FILE_COUNT] = {
    "board.bmp",     "death.wav",    "eat.wav",    "Enemy1.bmp",     "First.jpg",
    "Hero.bmp",      "LandScape.bmp", "Tunewright.dll", "SONAT_A1.MID", "top.bmp",
#ifdef _WIN32
    "wood.bmp",      "Glimmaze.exe", "scores.dat", "over.wav",       "Shadow.bmp",
#else
    "wood.bmp",      "Glimmaze",     "scores.dat", "over.wav",       "Shadow.bmp",
#endif
};

namespace {

const char* const PROGRAMS_SHORTCUTS[] = {"Glimmaze/Glimmaze.lnk", "Glimmaze/GlimmazeUninst.lnk",
                                          "Glimmaze/Korvane.url"};
const char* const PROGRAMS_FOLDER = "Glimmaze";
const char* const DESKTOP_SHORTCUTS[] = {"Glimmaze.lnk", "Korvane.url"};

#ifndef _WIN32
// Where the install puts the game folder, the starter, the menu entries and
// the menu icon, under its prefix (a Linux install; on Windows the game
// folder is copied as it is and there is no install of this kind).
const char* const GAME_FOLDER_UNDER_PREFIX = "/lib/glimmaze";
const char* const STARTER_UNDER_PREFIX = "/bin/glimmaze";
const char* const APPLICATIONS_UNDER_PREFIX = "/share/applications";
const char* const ICON_THEME_UNDER_PREFIX = "/share/icons/hicolor";
const char* const MENU_ICONS[] = {"32x32/apps/glimmaze.png", "64x64/apps/glimmaze.png",
                                  "128x128/apps/glimmaze.png", "256x256/apps/glimmaze.png"};
#endif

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

#ifdef _WIN32
// The table's names use '/'; Windows paths use '\\'.
std::string Join(const std::string& folder, const char* name)
{
    std::string path = folder + "\\" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// Deletes one file; a folder of that name is left alone. Failure is silent.
void DeleteOneFile(const std::string& path)
{
    DeleteFileA(path.c_str());
}

// A shortcut of the table (.lnk, .url).
void DeleteShortcut(const std::string& folder, const char* name)
{
    DeleteOneFile(Join(folder, name));
}
#else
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

// A shortcut of the table: its own name, then its desktop entry (the name
// with ".desktop" in place of its extension).
void DeleteShortcut(const std::string& folder, const char* name)
{
    std::string shortcut = Join(folder, name);
    DeleteOneFile(shortcut);
    DeleteOneFile(shortcut.substr(0, shortcut.rfind('.')) + ".desktop");
}
#endif

// The three menu shortcuts, then the menu folder when it is empty, then the
// desktop's caches of the applications folder.
void RemoveMenuFolder(const std::string& applications)
{
    for (const char* name : PROGRAMS_SHORTCUTS)
        DeleteShortcut(applications, name);
    RemoveDirectoryA(Join(applications, PROGRAMS_FOLDER).c_str());  // only when empty
    SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, applications.c_str(), nullptr);
}

#ifndef _WIN32
bool EndsWith(const std::string& text, const char* tail)
{
    size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// True when path is a plain file (not a link) holding exactly the starter.
bool IsInstalledStarter(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != (off_t)g_starterLength)
        return false;
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.size() == g_starterLength && std::memcmp(text.data(), g_starterText, g_starterLength) == 0;
}
#endif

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
    RemoveMenuFolder(programs);
}

void RemoveDesktopShortcuts()
{
    std::string desktop;
    if (!ReadShellFolder("Desktop", desktop))
        return;
    for (const char* name : DESKTOP_SHORTCUTS)
        DeleteShortcut(desktop, name);
}

#ifdef _WIN32
// A Windows game folder is copied, not installed: nothing was added beside it.
bool FindInstallPrefix(const std::string&, std::string&)
{
    return false;
}

void RemoveInstallAdditions()
{
}
#else
bool FindInstallPrefix(const std::string& gameFolder, std::string& prefix)
{
    if (!EndsWith(gameFolder, GAME_FOLDER_UNDER_PREFIX))
        return false;
    prefix = gameFolder.substr(0, gameFolder.size() - std::strlen(GAME_FOLDER_UNDER_PREFIX));
    return IsInstalledStarter(prefix + STARTER_UNDER_PREFIX);
}

void RemoveInstallAdditions()
{
    std::string prefix;
    if (!FindInstallPrefix(CurrentDirectory(), prefix))
        return;

    std::string applications = prefix + APPLICATIONS_UNDER_PREFIX, programs;
    struct stat a, b;
    bool sameAsPrograms = ReadShellFolder("Programs", programs) && stat(programs.c_str(), &a) == 0 &&
                          stat(applications.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (!sameAsPrograms)
        RemoveMenuFolder(applications);

    DeleteOneFile(prefix + STARTER_UNDER_PREFIX);
    std::string theme = prefix + ICON_THEME_UNDER_PREFIX;
    for (const char* icon : MENU_ICONS)
        DeleteOneFile(Join(theme, icon));
    SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, theme.c_str(), nullptr);
}
#endif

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
    RemoveInstallAdditions();

    CFinishedDlg finished(&window);
    finished.DoModal();
    window.DestroyWindow();
    return 0;
}
