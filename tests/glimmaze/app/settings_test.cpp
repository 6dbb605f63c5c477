// The player's settings file: where it lives, what a damaged, hostile or
// missing file reads as, writing it where it can and not where it cannot,
// and the command line winning over it. Real files in a temporary folder.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glimmaze/app/game_options.h"
#include "glimmaze/app/settings_file.h"
#include "tests/support/portable.h"

namespace {

namespace fs = std::filesystem;

// Sets a variable for this process, or removes it when value is null. Outside Windows an empty
// value leaves the variable set but empty, which the XDG_CONFIG_HOME cases rely on to tell "unset"
// from "empty".
void SetEnv(const char* name, const char* value)
{
#ifdef _WIN32
    // _putenv_s removes a variable given an empty value, so null and "" have the same effect here.
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// Gives each test its own new folder and a settings path inside it. SetUp only names the file; it
// does not exist until a test writes or saves it, and the missing-file and nothing-changed tests
// depend on that.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the pattern is copied into a writable buffer
        // and given its own terminating zero.
        std::string pattern = (fs::temp_directory_path() / "glz-settings-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        m_folder = name.data();
        m_file = (m_folder / "settings.ini").string();
    }
    void TearDown() override
    {
        // remove_all needs write access to the folder. This adds it to the top folder only, so a
        // test that locks a subfolder must unlock that itself.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }
    // Replaces the whole file. Binary mode keeps CR LF and zero bytes as given, and the temporary
    // stream closes at the end of the statement, so the bytes can be read back at once.
    void Write(const std::string& bytes) const
    {
        std::ofstream(m_file, std::ios::binary) << bytes;
    }
    std::string Read() const
    {
        std::ifstream in(m_file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path m_folder;
    std::string m_file;
};

// Settings for a window of w x h with everything else at its default. Windowed(0, 0) serves as the
// result when "fullscreen = no" is accepted but the window line is refused: the size stays at the
// default 0, as "window = auto" leaves it.
GameSettings Windowed(int w, int h)
{
    GameSettings s;
    s.fullScreen = false;
    s.windowWidth = w;
    s.windowHeight = h;
    return s;
}

}  // namespace

// Each file read over the defaults: what it gives, and whether one line is
// said about it.
TEST_F(SettingsTest, FilesReadAsTheirGoodLinesAndTheDefaultsForTheRest)
{
    // Every field differs from its default, so a key that was skipped shows up as a mismatch.
    GameSettings all;
    all.fullScreen = false;
    all.windowWidth = 800;
    all.windowHeight = 600;
    all.display = 2;
    all.sound = false;
    all.music = false;
    all.renderScale = 0.5;
    // Expected where a bad line comes before "sound = off": the bad line costs only itself, and
    // reading goes on after it.
    GameSettings soundOff;
    soundOff.sound = false;
    const GameSettings defaults;
    // The two binary rows pass explicit lengths (24 and 13) because a plain literal would end at
    // its first zero byte. The last two rows sit on either side of the size limit: MAX - 12 '#'
    // characters, a newline and the 11 characters of "sound = off" make exactly MAX bytes and are
    // read, while one byte over the limit gives the defaults and a problem.
    const struct {
        const char* what;
        std::string bytes;
        GameSettings expected;
        bool problem;
    } cases[] = {
        {"empty", "", defaults, false},
        {"every key", "fullscreen = no\nwindow = 800x600\ndisplay = 2\nsound = off\nmusic = off\nrender_scale = 0.5\n",
         all, false},
        {"CR LF, blanks, comments", "# mine\r\n\r\n; old\r\n  fullscreen=no \r\nwindow =800x600\r\n",
         Windowed(800, 600), false},
        {"what the game writes", FormatSettings(all), all, false},
        {"auto window", "window = auto\n", defaults, false},
        {"unknown key", "colour = blue\nsound = off\n", soundOff, true},
        {"no '='", "sound off\nsound = off\n", soundOff, true},
        {"display out of range", "display = 64\nsound = off\n", soundOff, true},
        {"negative display", "display = -1\n", defaults, true},
        {"window too small", "fullscreen = no\nwindow = 159x600\n", Windowed(0, 0), true},
        {"window too large", "window = 800x16385\n", defaults, true},
        {"huge number", "display = 99999999999999999999\n", defaults, true},
        {"bad switch", "sound = maybe\nmusic = 1\n", defaults, true},
        {"render scale out of range", "render_scale = 0.1\nsound = off\n", soundOff, true},
        {"render scale not a number", "render_scale = half\nrender_scale = 1e0\n", defaults, true},
        {"binary", std::string("\x7f" "ELF\0\x01\x02\xff\xfe=\n\0\0sound = off", 24), defaults, true},
        {"binary inside a line", std::string("sound = o\0ff\n", 13), defaults, true},
        {"non-ASCII", "sound = \xc3\xb6n\n", defaults, true},
        {"too large", std::string(MAX_SETTINGS_FILE_BYTES + 1, '#'), defaults, true},
        {"largest read", std::string(MAX_SETTINGS_FILE_BYTES - 12, '#') + "\nsound = off", soundOff, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        std::string problem;
        const GameSettings got = LoadSettings(m_file, &problem);
        EXPECT_TRUE(got == c.expected);
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
        // Holds for files with two bad lines as well, such as "bad switch": the problem text never
        // contains a line break.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    }
}

TEST_F(SettingsTest, AMissingFileOrAFolderInItsPlaceGivesTheDefaults)
{
    // Starts non-empty to show that LoadSettings clears the text itself; a missing file is no
    // problem to report.
    std::string problem = "stale";
    EXPECT_TRUE(LoadSettings(m_file, &problem) == GameSettings());
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(LoadSettings("", &problem) == GameSettings());
    // A folder now has the file's name, so the path exists but cannot be read as a file.
    fs::create_directory(m_file);
    EXPECT_TRUE(LoadSettings(m_file, &problem) == GameSettings());
}

TEST_F(SettingsTest, SavedSettingsReadBackAndReplaceTheOldFile)
{
    // Neither "new" nor "deeper" exists yet, so SaveSettings has to create both levels.
    const std::string path = (m_folder / "new" / "deeper" / "settings.ini").string();
    GameSettings saved = Windowed(1024, 768);
    saved.display = 1;
    saved.music = false;
    std::string error;
    ASSERT_TRUE(SaveSettings(path, saved, &error)) << error;
    std::string problem;
    EXPECT_TRUE(LoadSettings(path, &problem) == saved);
    EXPECT_EQ(problem, "");
    // The second save meets an existing file and must replace it completely.
    saved.sound = false;
    ASSERT_TRUE(SaveSettings(path, saved, &error)) << error;
    EXPECT_TRUE(LoadSettings(path, &problem) == saved);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file left behind";
}

// A folder that cannot be made or written: false with a reason, the old file
// (if any) as it was, and KeepSettings says so and then keeps nothing more.
TEST_F(SettingsTest, AnUnwritableFolderKeepsNothing)
{
    // A regular file used as a parent folder makes the path impossible to create, whatever the
    // user's rights, so this half also works for root.
    Write("I am a file, not a folder");
    std::string error;
    EXPECT_FALSE(SaveSettings((fs::path(m_file) / "settings.ini").string(), GameSettings(), &error));
    EXPECT_NE(error, "");
#ifndef _WIN32
    if (geteuid() != 0) {  // root writes into read-only folders
        const fs::path locked = m_folder / "locked";
        fs::create_directory(locked);
        std::ofstream(locked / "settings.ini") << "sound = off\n";
        // Read and execute without write: the old file can still be opened, but no entry in the
        // folder can be added, renamed or removed.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        error.clear();
        EXPECT_FALSE(SaveSettings((locked / "settings.ini").string(), GameSettings(), &error));
        EXPECT_NE(error, "");
        // Restored here because TearDown adds rights to the top folder only and could not empty
        // this one.
        fs::permissions(locked, fs::perms::owner_all);
        std::ifstream in(locked / "settings.ini");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "sound = off\n");
    }
#endif
    // g_settings is shared by the whole process, so the test puts it back at the end.
    const GameSettings before = g_settings;
    KeepSettingsIn((fs::path(m_file) / "settings.ini").string());
    g_settings.sound = !g_settings.sound;
    testing::internal::CaptureStderr();
    KeepSettings();
    // A second change gives KeepSettings a new reason to write; the output must still hold just
    // the one line from the first failure.
    g_settings.fullScreen = !g_settings.fullScreen;
    KeepSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings not kept"), std::string::npos) << said;
    // The first line break is also the last character, so exactly one line was printed.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    g_settings = before;
    KeepSettingsIn("");
}

TEST_F(SettingsTest, KeepSettingsWritesOnlyChanges)
{
    const GameSettings before = g_settings;
    // The defaults are in place before KeepSettingsIn names the file, so the first KeepSettings
    // finds no change to write.
    g_settings = GameSettings();
    KeepSettingsIn(m_file);
    KeepSettings();
    EXPECT_FALSE(fs::exists(m_file)) << "nothing changed, nothing written";
    g_settings.sound = false;
    KeepSettings();
    std::string problem;
    // A missing file would load with sound on, so this also proves that the file was written.
    EXPECT_FALSE(LoadSettings(m_file, &problem).sound);
    g_settings = before;
    KeepSettingsIn("");
}

#ifndef _WIN32
// XDG_CONFIG_HOME: an absolute path is used; unset, empty or relative means
// ~/.config.
TEST_F(SettingsTest, TheFileLivesInTheUsersSettingsFolder)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied into strings because later changes to the environment may invalidate what getenv
    // returned. Afterwards oldXdg is only compared with null, to restore an unset variable as
    // unset rather than empty.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string home = m_folder.string(), fallback = home + "/.config/glimmaze/settings.ini";
    SetEnv("HOME", home.c_str());
    const struct {
        const char* xdg;
        std::string expected;
    } cases[] = {
        {nullptr, fallback},
        {"", fallback},
        {"relative/config", fallback},
        {"/elsewhere/config", "/elsewhere/config/glimmaze/settings.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        SetEnv("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(SettingsPath(), c.expected);
    }
    SetEnv("HOME", savedHome.c_str());
    SetEnv("XDG_CONFIG_HOME", oldXdg ? savedXdg.c_str() : nullptr);
}
#endif

// The command line wins for its run; the saved settings fill in the rest.
TEST(SettingsOptions, TheCommandLineWinsOverTheSavedSettings)
{
    GameSettings musicOff;
    musicOff.music = false;
    GameSettings display2;
    display2.display = 2;
    GameSettings halfScale;
    halfScale.renderScale = 0.5;
    // A saved display counts only if that monitor exists: display 2 is valid with 3 monitors (0 to
    // 2), but with 2 it falls back to 0 and displayKnown is false. A display given on the command
    // line is kept unchecked, as "--display=1" with one monitor shows. "--render-scale=1" must
    // beat a saved 0.5 although 1 is also the default, so being given matters, not differing from
    // the default.
    const struct {
        std::vector<const char*> args;
        GameSettings saved;
        int monitors;
        bool windowed;
        int width, height;
        int display;
        bool noMusic;
        bool displayKnown;
        double renderScale = 1.0;
    } cases[] = {
        {{}, GameSettings(), 1, false, 1024, 768, 0, false, true},
        {{}, Windowed(800, 600), 1, true, 800, 600, 0, false, true},
        {{"--fullscreen"}, Windowed(800, 600), 1, false, 800, 600, 0, false, true},
        {{"--windowed=640x480"}, Windowed(800, 600), 1, true, 640, 480, 0, false, true},
        {{"--windowed"}, Windowed(800, 600), 1, true, 800, 600, 0, false, true},
        {{"--windowed"}, GameSettings(), 1, true, 1024, 768, 0, false, true},
        {{}, musicOff, 1, false, 1024, 768, 0, true, true},
        {{"--no-music"}, GameSettings(), 1, false, 1024, 768, 0, true, true},
        {{}, display2, 3, false, 1024, 768, 2, false, true},
        {{}, display2, 2, false, 1024, 768, 0, false, false},
        {{"--display=1"}, display2, 1, false, 1024, 768, 1, false, true},
        {{}, halfScale, 1, false, 1024, 768, 0, false, true, 0.5},
        {{"--render-scale=0.75"}, halfScale, 1, false, 1024, 768, 0, false, true, 0.75},
        {{"--render-scale=1"}, halfScale, 1, false, 1024, 768, 0, false, true, 1.0},
    };
    for (const auto& c : cases) {
        // The parser skips the first entry as the program's name.
        std::vector<const char*> argv = {"Glimmaze"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        GameOptions options;
        std::string error;
        ASSERT_EQ(ParseGameOptions((int)argv.size(), argv.data(), options, error), OptionsResult::RUN);
        // Runs after parsing, since it fills in only what the command line left open.
        EXPECT_EQ(ApplySettings(c.saved, c.monitors, options), c.displayKnown);
        EXPECT_EQ(options.windowed, c.windowed);
        EXPECT_EQ(options.windowWidth, c.width);
        EXPECT_EQ(options.windowHeight, c.height);
        EXPECT_EQ(options.display, c.display);
        EXPECT_EQ(options.noMusic, c.noMusic);
        EXPECT_EQ(options.renderScale, c.renderScale);
        EXPECT_FALSE(options.resetSettings);
    }
    const char* reset[] = {"Glimmaze", "--reset-settings"};
    GameOptions options;
    std::string error;
    ASSERT_EQ(ParseGameOptions(2, reset, options, error), OptionsResult::RUN);
    EXPECT_TRUE(options.resetSettings);
}
