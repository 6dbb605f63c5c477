// The real GlimmazeUninst against temporary folders, under Xvfb; its final
// dialog is answered with xdotool.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "side_test_util.h"
#include "uninstaller/uninstaller.h"

namespace {

using sidetest::Exists;
using sidetest::ListTree;
using sidetest::MakeFile;
using sidetest::TempFolder;

// One Xvfb server is shared by the whole suite, while GoogleTest builds a new fixture object for
// each test, so m_root and the folders under it start fresh. A test calls Install to lay out
// files, then Run to start the program and answer its dialog, and compares what is left on disk.
class UninstallerRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The pipe carries the display number back from Xvfb, which picks a free one itself when
        // given -displayfd. The write end stays open across exec, so its number can be passed as
        // an argument.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        s_xvfb = fork();
        if (s_xvfb == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   (char*)nullptr);
            _exit(127);
        }
        // The parent must drop its own copy of the write end. Otherwise, if Xvfb exits without
        // writing, the read below would never see the end of the pipe and would block.
        close(fds[1]);
        // The server writes its display number and a newline once it is ready.
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        // A server that answers "99" gives the display name ":99".
        s_display = ":" + number;
    }

    static void TearDownTestSuite()
    {
        // The guard matters because kill with pid -1, the value before start-up and after a failed
        // fork, would signal every process the user may signal.
        if (s_xvfb > 0) {
            kill(s_xvfb, SIGTERM);
            waitpid(s_xvfb, nullptr, 0);
        }
    }

    void SetUp() override
    {
        m_game = m_root.Path() + "/Games/Glimmaze";
        m_home = m_root.Path() + "/home";
        m_programs = m_root.Path() + "/data/applications";
        // The desktop folder is deliberately not called Desktop: its name comes from the user-dirs
        // file written below, whose $HOME is the HOME that Run passes to the program.
        m_desktop = m_home + "/Bureau";
        MakeFile(m_root.Path() + "/config/user-dirs.dirs");
        // MakeFile has created the config folder, which ofstream would not do; this open replaces
        // its placeholder content.
        std::ofstream(m_root.Path() + "/config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    }

    // Everything the game's installation puts down, and a few files of the user's.
    void Install(const std::string& gameFolder)
    {
        // The game folder ends up with the table's files plus GlimmazeUninst and notes.txt, the
        // two extra entries that later checks count on.
        for (const char* name : g_gameFiles)
            MakeFile(gameFolder + "/" + name);
        MakeFile(gameFolder + "/GlimmazeUninst");
        MakeFile(gameFolder + "/notes.txt");
        // The shortcuts under their own names and as this desktop's entries.
        for (const char* name : {"Glimmaze.lnk", "Glimmaze.desktop", "GlimmazeUninst.lnk", "GlimmazeUninst.desktop",
                                 "Korvane.url", "Korvane.desktop"})
            MakeFile(m_programs + "/Glimmaze/" + name);
        // A neighbour in the menu folder's parent, there to show that only the Glimmaze subfolder
        // is touched.
        MakeFile(m_programs + "/other.desktop");
        for (const char* name : {"Glimmaze.lnk", "Glimmaze.desktop", "Korvane.url", "Korvane.desktop"})
            MakeFile(m_desktop + "/" + name);
        MakeFile(m_desktop + "/photo.jpg");
        MakeFile(m_desktop + "/GlimmazeUninst.desktop");  // not a desktop shortcut of the game's
    }

    // Runs the uninstaller in folder, ends its dialog with Enter, and returns
    // its exit status.
    int Run(const std::string& folder, const std::string& dataHome)
    {
        // The log lies directly under the root, outside the subfolders whose contents the tests
        // compare.
        std::string log = m_root.Path() + "/uninstaller.log";
        // dataHome has to be the parent of m_programs, or the program would look for the menu
        // entries somewhere other than where Install put them.
        pid_t pid = sidetest::Start(UNINSTALLER_PATH, folder,
                                    {{"DISPLAY", s_display}, {"SDL_VIDEODRIVER", "x11"}, {"HOME", m_home},
                                     {"XDG_DATA_HOME", dataHome}, {"XDG_CONFIG_HOME", m_root.Path() + "/config"}},
                                    log);
        // Press Enter on the visible "Finished" window until the program ends
        // (xdotool's own status is no guide: the window may be gone before it is done).
        std::string answer = "DISPLAY=" + s_display +
                             " xdotool search --onlyvisible --name '^Finished$' windowfocus --sync key Return"
                             " >/dev/null 2>&1";
        int status = 0;
        // Each round waits up to 500 ms for the end, so 120 rounds allow about a minute. A program
        // that exits before showing its window is noticed here too, and its status returned.
        for (int attempt = 0; attempt < 120; attempt++) {
            // -1 means that the command could not be launched at all, so repeating it is
            // pointless.
            if (std::system(answer.c_str()) == -1)
                break;
            // A true result has already reaped the child, so the function must return without
            // waiting for the pid again.
            if (sidetest::Ended(pid, 500, &status))
                return status;
        }
        ADD_FAILURE() << "the dialog was not answered\n" << sidetest::ReadFile(log);
        // With a timeout of 0 a child that is still running is killed almost at once and -1 comes
        // back, so no uninstaller outlives the test.
        return sidetest::Wait(pid, 0);
    }

    static pid_t s_xvfb;
    static std::string s_display;
    TempFolder m_root;
    std::string m_game, m_home, m_programs, m_desktop;
};

pid_t UninstallerRun::s_xvfb = -1;
std::string UninstallerRun::s_display;

// What is left of the installation besides the home and config folders.
std::vector<std::string> Remaining(const std::string& root, const std::string& under)
{
    std::vector<std::string> names;
    // ListTree gives paths relative to the subfolder; the prefix is put back, so "Glimmaze" under
    // "Games" becomes "Games/Glimmaze". The subfolder itself is not listed.
    for (const std::string& name : ListTree(root + "/" + under))
        names.push_back(under + "/" + name);
    return names;
}

TEST_F(UninstallerRun, RemovesTheTablesFilesAndShortcutsOnly)
{
    Install(m_game);
    ASSERT_EQ(Run(m_game, m_root.Path() + "/data"), 0);
    EXPECT_EQ(Remaining(m_root.Path(), "Games"),
              (std::vector<std::string>{"Games/Glimmaze", "Games/Glimmaze/GlimmazeUninst", "Games/Glimmaze/notes.txt"}));
    // The Glimmaze menu folder is missing from the list: it held nothing but shortcuts, so it goes
    // with them.
    EXPECT_EQ(Remaining(m_root.Path(), "data"),
              (std::vector<std::string>{"data/applications", "data/applications/other.desktop"}));
    EXPECT_EQ(ListTree(m_desktop), (std::vector<std::string>{"GlimmazeUninst.desktop", "photo.jpg"}));

    // A second run finds nothing to delete and still finishes.
    ASSERT_EQ(Run(m_game, m_root.Path() + "/data"), 0);
    EXPECT_EQ(ListTree(m_game), (std::vector<std::string>{"GlimmazeUninst", "notes.txt"}));
    EXPECT_EQ(ListTree(m_desktop), (std::vector<std::string>{"GlimmazeUninst.desktop", "photo.jpg"}));
}

TEST_F(UninstallerRun, GoesOnPastMissingFilesAndKeepsAMenuFolderThatIsNotEmpty)
{
    Install(m_game);
    std::remove((m_game + "/scores.dat").c_str());
    // This foreign file must keep the menu folder in place although the shortcuts around it are
    // deleted.
    MakeFile(m_programs + "/Glimmaze/readme.txt");
    ASSERT_EQ(Run(m_game, m_root.Path() + "/data"), 0);
    EXPECT_EQ(ListTree(m_game), (std::vector<std::string>{"GlimmazeUninst", "notes.txt"}));
    EXPECT_EQ(ListTree(m_programs + "/Glimmaze"), std::vector<std::string>{"readme.txt"});
    EXPECT_EQ(ListTree(m_desktop), (std::vector<std::string>{"GlimmazeUninst.desktop", "photo.jpg"}));
}

TEST_F(UninstallerRun, DeletesInTheFolderItIsStartedIn)
{
    Install(m_game);
    std::string other = m_root.Path() + "/elsewhere";
    // Two names from the game and one of the user's, in a folder that was never installed to: the
    // first two must go, because the working directory decides where files are deleted.
    MakeFile(other + "/eat.wav");
    MakeFile(other + "/Glimmaze");
    MakeFile(other + "/mine.txt");
    ASSERT_EQ(Run(other, m_root.Path() + "/data"), 0);
    EXPECT_EQ(ListTree(other), std::vector<std::string>{"mine.txt"});
    // The 2 stands for GlimmazeUninst and notes.txt, which Install adds to the table's files.
    EXPECT_EQ(ListTree(m_game).size(), (size_t)GAME_FILE_COUNT + 2) << "the game's folder is left alone";
}

TEST_F(UninstallerRun, LongProgramsFolderPathIsReadWhole)
{
    std::string dataHome = m_root.Path() + "/data/" + std::string(60, 'a') + "/" + std::string(60, 'b') + "/" +
                           std::string(60, 'c');
    // Must be set before Install, which puts the menu entries under m_programs. The three
    // 60-character folder names alone make 180 characters, beyond the 128 asserted next.
    m_programs = dataHome + "/applications";
    ASSERT_GT(m_programs.size(), 128u);
    Install(m_game);
    ASSERT_EQ(Run(m_game, dataHome), 0);
    EXPECT_FALSE(Exists(m_programs + "/Glimmaze"));
    EXPECT_TRUE(Exists(m_programs + "/other.desktop"));
    EXPECT_EQ(ListTree(m_desktop), (std::vector<std::string>{"GlimmazeUninst.desktop", "photo.jpg"}));
}

}  // namespace

namespace {

// Files only: started in the folder that holds an (empty) game folder named
// like the game's program, the uninstaller leaves that folder alone.
TEST(UninstallerFiles, AFolderNamedLikeAGameFileStays)
{
    TempFolder root;
    MakeFile(root.Path() + "/Glimmaze/.keep");
    // MakeFile can only make a folder by way of a file in it, so the file is removed again to
    // leave the folder empty.
    std::remove((root.Path() + "/Glimmaze/.keep").c_str());
    MakeFile(root.Path() + "/board.bmp");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // RemoveGameFiles runs inside the test process and works on the current directory, which is
    // shared by the whole process and so is put back before the checks.
    ASSERT_EQ(chdir(root.Path().c_str()), 0);
    RemoveGameFiles();
    ASSERT_EQ(chdir(old), 0);
    // The missing board.bmp shows that the deletion did run and passed over the folder only.
    EXPECT_EQ(ListTree(root.Path()), std::vector<std::string>{"Glimmaze"});
}

}  // namespace

namespace {

// The starter's exact bytes, the same bytes with a line added, or a symbolic link to a file
// holding the exact bytes.
enum StarterKind { STARTER_AS_INSTALLED, STARTER_EDITED, STARTER_LINKED };

struct AdditionsCase {
    const char* what;
    const char* gameFolder;  // under the temporary folder; the prefix is "usr"
    StarterKind starter;
    bool removed;
};

// The starter and the menu icon (and the menu entries under the prefix) go
// only for a game folder PREFIX/lib/glimmaze whose PREFIX/bin/glimmaze is
// the install's own starter; everything else under the prefix stays.
TEST(UninstallerInstallAdditions, GoOnlyWhenTheStarterProvesTheInstall)
{
    const AdditionsCase cases[] = {
        {"an install", "usr/lib/glimmaze", STARTER_AS_INSTALLED, true},
        {"an edited starter", "usr/lib/glimmaze", STARTER_EDITED, false},
        {"a link to the starter", "usr/lib/glimmaze", STARTER_LINKED, false},
        {"a game folder elsewhere", "usr/games/glimmaze", STARTER_AS_INSTALLED, false},
    };
    // Paths relative to the prefix, in the form ListTree returns. The menu folder is an entry of
    // its own because it is removed too; the icon folders are not listed, so they must stay even
    // when emptied.
    const std::vector<std::string> additions = {
        "bin/glimmaze",
        "share/applications/Glimmaze",
        "share/applications/Glimmaze/Glimmaze.desktop",
        "share/applications/Glimmaze/GlimmazeUninst.desktop",
        "share/applications/Glimmaze/Korvane.desktop",
        "share/icons/hicolor/128x128/apps/glimmaze.png",
        "share/icons/hicolor/256x256/apps/glimmaze.png",
        "share/icons/hicolor/32x32/apps/glimmaze.png",
        "share/icons/hicolor/64x64/apps/glimmaze.png",
    };
    const std::string starter((const char*)g_starterText, g_starterLength);
    for (const AdditionsCase& c : cases) {
        TempFolder root;
        std::string prefix = root.Path() + "/usr";
        // Points the user's own folders into the temporary root, beside the prefix, so the call
        // below cannot reach the real ones of whoever runs the tests.
        sidetest::ScopedEnv home("HOME", (root.Path() + "/home").c_str());
        sidetest::ScopedEnv data("XDG_DATA_HOME", (root.Path() + "/home/data").c_str());
        // Only files are created: names with a dot, or under bin/. "share/applications/Glimmaze"
        // matches neither and comes into being as the parent of its entries.
        for (const std::string& name : additions)
            if (name.find('.') != std::string::npos || name.rfind("bin/", 0) == 0)
                MakeFile(prefix + "/" + name);
        for (const char* name : {"bin/other", "share/applications/other.desktop",
                                 "share/icons/hicolor/32x32/apps/other.png", "share/icons/hicolor/48x48/apps/x.png"})
            MakeFile(prefix + "/" + name);
        std::string starterPath = prefix + "/bin/glimmaze";
        if (c.starter == STARTER_LINKED) {
            std::ofstream(prefix + "/bin/real-starter") << starter;
            // The loop above already made a plain file here, and symlink fails on an existing
            // name. The relative target resolves from bin.
            std::remove(starterPath.c_str());
            ASSERT_EQ(symlink("real-starter", starterPath.c_str()), 0);
        } else {
            std::ofstream(starterPath) << starter << (c.starter == STARTER_EDITED ? "# mine\n" : "");
        }
        std::string game = root.Path() + "/" + c.gameFolder;
        MakeFile(game + "/GlimmazeUninst");
        // Taken from the finished tree before the call: the whole list when nothing may go,
        // otherwise the list without the additions. Filtering keeps ListTree's order, so the
        // vectors compare directly.
        std::vector<std::string> expected;
        for (const std::string& name : ListTree(prefix))
            if (!c.removed || std::find(additions.begin(), additions.end(), name) == additions.end())
                expected.push_back(name);

        char old[4096];
        ASSERT_NE(getcwd(old, sizeof old), nullptr);
        // The game folder is passed only as the current directory, from which the prefix has to be
        // worked out.
        ASSERT_EQ(chdir(game.c_str()), 0);
        RemoveInstallAdditions();
        ASSERT_EQ(chdir(old), 0);
        EXPECT_EQ(ListTree(prefix), expected) << c.what;
    }
}

}  // namespace
