// The shell service: the two shell folders from the desktop's settings, and
// the open action.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shell/shell.h"
#include "side_test_util.h"

namespace {

using sidetest::ScopedEnv;
using sidetest::TempFolder;

// The value through the registry calls, read whole: size first, then data.
std::string ShellFolder(const char* name)
{
    HKEY key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, SHELL_FOLDERS_KEY, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD size = 0, type = 0;
    // A null data pointer asks only for the size, which counts the terminating NUL:
    // "/srv/data/applications" has 22 characters and gives 23.
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    std::string value(size, '\0');
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, (BYTE*)&value[0], &size), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_SZ);
    // The last byte must be the NUL that was counted. Returning through c_str() then drops it, so
    // that callers can compare with plain strings.
    EXPECT_EQ(value.back(), '\0');
    return value.c_str();
}

TEST(ShellFolders, FollowTheDesktopSettings)
{
    TempFolder home;
    const std::string h = home.Path();
    struct Case {
        const char* what;
        const char* dataHome;      // null: unset
        // Only null or not null matters here: any text selects the other-config folder under the
        // temporary home, and the text itself is not used as a path.
        const char* configHome;    // null: unset
        const char* userDirs;      // null: no user-dirs.dirs file
        std::string programs;
        std::string desktop;
    };
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, h + "/.local/share/applications", h + "/Desktop"},
        {"XDG_DATA_HOME set", "/srv/data", nullptr, nullptr, "/srv/data/applications", h + "/Desktop"},
        {"relative XDG_DATA_HOME ignored", "rel/data", nullptr, nullptr, h + "/.local/share/applications",
         h + "/Desktop"},
        {"desktop under $HOME", nullptr, nullptr,
         "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n",
         h + "/.local/share/applications", h + "/Bureau"},
        {"absolute desktop with a quoted space", nullptr, nullptr, "XDG_DESKTOP_DIR=\"/srv/My \\\"Desk\\\"\"\n",
         h + "/.local/share/applications", "/srv/My \"Desk\""},
        {"commented-out desktop", nullptr, nullptr, "#XDG_DESKTOP_DIR=\"$HOME/Old\"\n",
         h + "/.local/share/applications", h + "/Desktop"},
        {"user-dirs under XDG_CONFIG_HOME", nullptr, "CONFIG", "XDG_DESKTOP_DIR=\"$HOME/Skrivbord\"\n",
         h + "/.local/share/applications", h + "/Skrivbord"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string configHome = c.configHome ? h + "/other-config" : h + "/.config";
        // All cases share one home, so a user-dirs.dirs left by an earlier case would otherwise
        // decide the desktop of a later one.
        std::remove((h + "/.config/user-dirs.dirs").c_str());
        std::remove((h + "/other-config/user-dirs.dirs").c_str());
        if (c.userDirs) {
            // An ofstream creates no missing folders, so MakeFile has to come first.
            sidetest::MakeFile(configHome + "/user-dirs.dirs");
            std::ofstream(configHome + "/user-dirs.dirs") << c.userDirs;
        }
        // The three variables hold until the end of this iteration, so both lookups below see the
        // same environment.
        ScopedEnv homeVar("HOME", h.c_str());
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv config("XDG_CONFIG_HOME", c.configHome ? configHome.c_str() : nullptr);
        EXPECT_EQ(ShellFolder("Programs"), c.programs);
        EXPECT_EQ(ShellFolder("Desktop"), c.desktop);
    }
}

TEST(ShellFolders, AValueLongerThanTheBufferTellsTheSizeNeeded)
{
    // The data folder has 5 + 200 = 205 characters, well over the 128 bytes of the buffer below.
    std::string longData = "/srv/" + std::string(200, 'd');
    ScopedEnv data("XDG_DATA_HOME", longData.c_str());
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, SHELL_FOLDERS_KEY, 0, KEY_READ, &key), ERROR_SUCCESS);
    // The fill byte makes a write into the buffer visible.
    std::vector<BYTE> buffer(128, 0xAB);
    DWORD size = (DWORD)buffer.size();
    EXPECT_EQ(RegQueryValueExA(key, "Programs", nullptr, nullptr, buffer.data(), &size), ERROR_MORE_DATA);
    // sizeof counts the literal's NUL, so the size is 205 + 14 = 219 bytes: the whole value with
    // its terminator.
    EXPECT_EQ(size, longData.size() + sizeof "/applications");
    EXPECT_EQ(buffer[0], 0xAB) << "nothing written into a buffer too small";
    EXPECT_EQ(RegQueryValueExA(key, "Start Menu", nullptr, nullptr, buffer.data(), &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Other", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

// Global because the hook is a plain function that can carry no state of its own; the test clears
// it before use.
std::vector<std::string> g_opened;

// Returning true reports the open as done, which the test then expects to see as a success value
// from ShellExecuteA.
bool RecordOpen(const char* verb, const char* file)
{
    g_opened.push_back(std::string(verb) + " " + file);
    return true;
}

TEST(ShellExecute, HandsTheAddressToTheShellOnce)
{
    g_opened.clear();
    platform::SetShellOpenHook(RecordOpen);
    INT_PTR result = (INT_PTR)ShellExecuteA(nullptr, "open", "https://www.example.com/", nullptr, nullptr, SW_SHOWNORMAL);
    // The hook is taken out before the checks, so it does not stay set for later tests whatever
    // their outcome.
    platform::SetShellOpenHook(nullptr);
    // ShellExecute reports success as a value above 32; lower values are error codes.
    EXPECT_GT(result, 32);
    // Comparing the whole list also catches a second call.
    EXPECT_EQ(g_opened, std::vector<std::string>{"open https://www.example.com/"});
}

// A folder's change refreshes the caches the desktop keeps of it, only where
// one exists, and does nothing at all when the tools are not installed.
TEST(ShellChangeNotify, RefreshesExistingMenuCachesOnly)
{
    TempFolder root;
    std::string applications = root.Path() + "/applications", theme = root.Path() + "/hicolor",
                bare = root.Path() + "/bare", noTools = root.Path() + "/no-tools";
    // This folder holds nothing but .keep, so as the whole PATH it offers no tool to run.
    sidetest::MakeFile(noTools + "/.keep");
    sidetest::MakeFile(applications + "/x.desktop");
    std::ofstream(applications + "/x.desktop")
        << "[Desktop Entry]\nType=Application\nName=X\nExec=x\nMimeType=text/x-glimmaze-test;\n";
    sidetest::MakeFile(theme + "/32x32/apps/x.png");
    // A folder with a desktop entry but no cache file; it must stay that way to the end.
    sidetest::MakeFile(bare + "/y.desktop");
    // Puts a cache into the menu and theme folders, since only existing ones are refreshed. The
    // text is one no tool would write, so a cache that was rebuilt can be told from one left
    // alone.
    auto makeStale = [&] {
        std::ofstream(applications + "/mimeinfo.cache") << "stale\n";
        std::ofstream(theme + "/icon-theme.cache") << "stale\n";
    };
    auto notify = [](const std::string& folder) {
        SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, folder.c_str(), nullptr);
    };

    makeStale();
    {
        // The reduced PATH lasts only for this block; the second round below runs with the
        // original one and needs the desktop's cache tools on it.
        ScopedEnv path("PATH", noTools.c_str());
        for (const std::string& folder : {applications, theme, bare})
            notify(folder);
    }
    EXPECT_EQ(sidetest::ReadFile(applications + "/mimeinfo.cache"), "stale\n") << "no tool, nothing run";
    EXPECT_EQ(sidetest::ReadFile(theme + "/icon-theme.cache"), "stale\n");

    for (const std::string& folder : {applications, theme, bare})
        notify(folder);
    // The rebuilt cache must map the MIME type from x.desktop to that file, which shows that the
    // folder was really scanned.
    EXPECT_NE(sidetest::ReadFile(applications + "/mimeinfo.cache").find("text/x-glimmaze-test=x.desktop"),
              std::string::npos);
    // The icon cache is a binary format, so it is only checked for having changed.
    EXPECT_NE(sidetest::ReadFile(theme + "/icon-theme.cache"), "stale\n");
    EXPECT_EQ(sidetest::ListTree(bare), std::vector<std::string>{"y.desktop"}) << "no cache made where none was";
}

}  // namespace
