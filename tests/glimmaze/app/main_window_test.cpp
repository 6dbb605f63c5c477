// The main window headless: start-up and shutdown, the keyboard filter, the
// frame timer, the window menu and the pixel-format failure.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/game_folder.h"
#include "glimmaze/app/glimmaze_dlg.h"
#include "glimmaze/app/resource_ids.h"
#include "platform/headless/headless.h"
#include "platform/app/system.h"

namespace {

// Counts the frame timer's ticks through the real handler.
class CountingDlg : public CGlimmazeDlg {
public:
    void OnTimer(UINT_PTR id) override
    {
        if (id == ID_FRAME_TIMER)
            ticks++;
        CGlimmazeDlg::OnTimer(id);
    }
    int ticks = 0;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::EnableHeadless(320, 240);
        folder = std::make_unique<ScopedGameFolder>("main-window");
        g_keys = 0;
    }
    void Start()
    {
        dlg = std::make_unique<CountingDlg>();
        app.m_pMainWnd = dlg.get();
        ASSERT_TRUE(dlg->CreateModalWindow());
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; i++) {
            platform::AdvanceVirtualClock(FRAME_PERIOD_MS);
            platform::RunDueTimers();
        }
    }
    void Key(UINT message, UINT vk) { platform::SimulateKey(message, vk); }
    void Finish()
    {
        dlg->DestroyModalWindow();
        dlg.reset();
        app.m_pMainWnd = nullptr;
    }
    void TearDown() override
    {
        if (dlg)
            Finish();
        folder.reset();
    }

    CWinApp app{"Glimmaze"};
    std::unique_ptr<ScopedGameFolder> folder;
    std::unique_ptr<CountingDlg> dlg;
};

TEST_F(MainWindowTest, StartUpCoversTheDesktopAndInitialisesTheGame)
{
    Start();
    RECT client;
    dlg->GetClientRect(&client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    CGame& game = dlg->m_game;
    EXPECT_EQ(game.m_width, 320);
    EXPECT_EQ(game.m_height, 240);
    EXPECT_FLOAT_EQ(game.m_aspect, 320.0f / 240.0f);
    EXPECT_EQ(game.m_lives, 3);
    EXPECT_EQ(game.m_showSplash, 1);
    EXPECT_EQ(game.m_gameOver, 0);
    EXPECT_EQ(game.m_board.m_applesLeft, 93);
    EXPECT_NE(game.m_splashTexture, 0u);
    EXPECT_EQ(glIsList(FONT_LIST_BASE + 'A'), GL_TRUE);   // the font lists 1000..1254
    EXPECT_EQ(glIsList(FONT_LIST_BASE + 254), GL_TRUE);
    EXPECT_EQ(glIsList(FONT_LIST_BASE + 255), GL_FALSE);
    // The calls past OpenGL 1.1 (the render scale's framebuffer objects) are reachable.
    EXPECT_NE(wglGetProcAddress("glGenFramebuffers"), nullptr);
    EXPECT_EQ(ShowCursor(TRUE), 0);  // the start-up hid the cursor once
    ShowCursor(FALSE);
    CMenu* menu = dlg->GetSystemMenu(FALSE);
    ASSERT_GE(menu->m_items.size(), 2u);
    EXPECT_EQ(menu->m_items.back().id, (UINT)IDM_ABOUTBOX);
    EXPECT_EQ(menu->m_items.back().text, "&About GlimmazeR...");
}

TEST_F(MainWindowTest, FrameTimerTicksEvery25MsAndNeverCatchesUp)
{
    Start();
    Tick(4);
    EXPECT_EQ(dlg->ticks, 4);
    // A long stall (a slow frame, the pause after a lost life) leaves one tick pending.
    platform::AdvanceVirtualClock(1000);
    platform::RunDueTimers();
    EXPECT_EQ(dlg->ticks, 5);
    platform::RunDueTimers();
    EXPECT_EQ(dlg->ticks, 5);
    platform::AdvanceVirtualClock(24);
    platform::RunDueTimers();
    EXPECT_EQ(dlg->ticks, 5);
    platform::AdvanceVirtualClock(1);
    platform::RunDueTimers();
    EXPECT_EQ(dlg->ticks, 6);
}

TEST_F(MainWindowTest, KeyboardFilter)
{
    Start();
    struct Step {
        UINT message, vk;
        unsigned keysAfter;
    } steps[] = {
        {WM_KEYDOWN, VK_UP, KEY_UP},
        {WM_KEYDOWN, VK_LEFT, KEY_UP | KEY_LEFT},
        {WM_KEYDOWN, VK_UP, KEY_UP | KEY_LEFT},  // auto-repeat changes nothing
        {WM_KEYDOWN, VK_CONTROL, KEY_UP | KEY_LEFT | KEY_JUMP},
        {WM_KEYUP, VK_LEFT, KEY_UP | KEY_JUMP},
        {WM_SYSKEYDOWN, VK_DOWN, KEY_UP | KEY_JUMP},  // Alt combinations never move the hero
        {WM_KEYDOWN, VK_RETURN, KEY_UP | KEY_JUMP},   // Enter does nothing
        {WM_KEYDOWN, VK_SPACE, 0},                    // Space on the splash forgets every held key
        {WM_KEYDOWN, VK_RIGHT, KEY_RIGHT},
        {WM_KEYDOWN, VK_SPACE, KEY_RIGHT},            // Space while playing does nothing
        {WM_KEYUP, VK_RIGHT, 0},
    };
    for (const Step& s : steps) {
        Key(s.message, s.vk);
        EXPECT_EQ(g_keys, s.keysAfter) << "message " << s.message << " key " << s.vk;
    }
    EXPECT_EQ(dlg->m_game.m_showSplash, 0);
    EXPECT_FALSE(dlg->m_ended);
}

TEST_F(MainWindowTest, HeldKeysRunTheirCommandsOnEveryTick)
{
    Start();
    Key(WM_KEYDOWN, VK_SPACE);
    Key(WM_KEYUP, VK_SPACE);
    Key(WM_KEYDOWN, VK_LEFT);
    Tick(3);
    Vec3 forward = {dlg->m_game.m_hero.m_heading[0], dlg->m_game.m_hero.m_heading[1], 0};
    EXPECT_NEAR(forward.x, std::cos(0.39), 1e-5);
    EXPECT_NEAR(forward.y, std::sin(0.39), 1e-5);
    Key(WM_KEYUP, VK_LEFT);
    // Held keys move the hero while the waiting splash shows, but not once the game is over.
    dlg->m_game.m_showSplash = 1;
    Key(WM_KEYDOWN, VK_RIGHT);
    Tick();
    EXPECT_NEAR(dlg->m_game.m_hero.m_heading[1], std::sin(0.26), 1e-5);
    dlg->m_game.m_gameOver = 1;
    Tick();
    EXPECT_NEAR(dlg->m_game.m_hero.m_heading[1], std::sin(0.26), 1e-5);
}

TEST_F(MainWindowTest, SpaceAndShiftFollowTheGameStates)
{
    Start();
    CGame& game = dlg->m_game;
    Key(WM_KEYDOWN, VK_SHIFT);  // on the title: nothing
    game.m_best.Store(0, "Kept", 50);
    Key(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(game.m_showSplash, 0);
    EXPECT_EQ(game.m_showLevelBanner, 1);
    Key(WM_KEYDOWN, VK_SHIFT);  // during play: nothing
    EXPECT_EQ(game.m_best.m_entries[0].m_name, "Kept");

    // Game over: Shift resets the table at once, Space restarts from layout 0.
    game.m_board.m_level = 4;
    game.m_board.Reset();
    game.m_score = 120;
    game.m_lives = 0;
    game.m_showLevelBanner = 0;
    game.m_showSplash = game.m_gameOver = 1;
    Key(WM_KEYDOWN, VK_SHIFT);
    EXPECT_NE(game.m_best.m_entries[0].m_name, "Kept");
    EXPECT_EQ(game.m_best.m_entries[0].m_score, 0);
    Key(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(game.m_showSplash, 0);
    EXPECT_EQ(game.m_gameOver, 0);
    EXPECT_EQ(game.m_lives, 3);
    EXPECT_EQ(game.m_score, 0);
    EXPECT_EQ(game.m_board.m_level, 0);
    EXPECT_EQ(game.m_board.m_applesLeft, 93);
    EXPECT_EQ(game.m_showLevelBanner, 0);  // a restart shows no banner

    // Waiting after a lost life: Space resumes with board, score and lives kept.
    game.m_score = 35;
    game.m_lives = 2;
    game.m_showSplash = 1;
    Key(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(game.m_showSplash, 0);
    EXPECT_EQ(game.m_score, 35);
    EXPECT_EQ(game.m_lives, 2);
}

TEST_F(MainWindowTest, EscAndCloseRequestsEndTheGameThroughTheShutdown)
{
    struct Case {
        const char* name;
        UINT message, vk;
    } cases[] = {{"Esc", WM_KEYDOWN, VK_ESCAPE}, {"Alt+F4", WM_SYSKEYDOWN, VK_F4}, {"close box", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove("scores.dat");
        Start();
        Tick(2);
        if (c.message) {
            Key(c.message, c.vk);
        } else {
            platform::SimulateClose();
        }
        EXPECT_TRUE(dlg->m_ended);
        EXPECT_EQ(dlg->m_result, IDCANCEL);
        int ticks = dlg->ticks;
        dlg->DestroyModalWindow();
        // The frame timer is killed and the rendering context released.
        platform::AdvanceVirtualClock(100);
        platform::RunDueTimers();
        EXPECT_EQ(dlg->ticks, ticks);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);
        EXPECT_EQ(dlg->m_pDC, nullptr);
        // Destroying the game writes the scores file and shows the cursor again.
        dlg.reset();
        app.m_pMainWnd = nullptr;
        std::ifstream saved("scores.dat", std::ios::binary);
        std::stringstream buffer;
        buffer << saved.rdbuf();
        std::string text = buffer.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
        int shown = ShowCursor(TRUE);
        ShowCursor(FALSE);
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(MainWindowTest, WindowMenuOpensTheAboutBoxAndPlayGoesOn)
{
    Start();
    testing::internal::CaptureStderr();
    // Alt+Space opens the window menu; "A" chooses About, whose box is then closed.
    platform::QueueDialogAnswer("A", false);
    platform::QueueDialogAnswer("", true);
    Key(WM_SYSKEYDOWN, VK_SPACE);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("did not close"), std::string::npos) << log;
    EXPECT_FALSE(dlg->m_ended);
    Tick();
    EXPECT_EQ(dlg->ticks, 1);
}

TEST_F(MainWindowTest, ZeroHeightKeepsAFiniteAspect)
{
    Start();
    dlg->m_game.SetViewSize(0, 0);
    EXPECT_FLOAT_EQ(dlg->m_game.m_aspect, 320.0f / 240.0f);
    dlg->m_game.SetViewSize(200, 100);
    EXPECT_FLOAT_EQ(dlg->m_game.m_aspect, 2.0f);
}

TEST_F(MainWindowTest, PixelFormatFailureShowsOneBoxAndTheGameRunsOn)
{
    for (int which : {1, 2}) {
        SCOPED_TRACE(which);
        PlatformFailPixelFormat(which);
        testing::internal::CaptureStderr();
        Start();
        Tick(3);
        std::string log = testing::internal::GetCapturedStderr();
        PlatformFailPixelFormat(0);
        const char* expected = which == 1 ? "ChoosePixelFormat failed" : "SetPixelFormat failed";
        EXPECT_NE(log.find(expected), std::string::npos) << log;
        EXPECT_EQ(log.find("PixelFormat failed"), log.rfind("PixelFormat failed")) << "exactly one box";
        EXPECT_EQ(dlg->ticks, 3);
        Key(WM_KEYDOWN, VK_ESCAPE);
        EXPECT_TRUE(dlg->m_ended);
        Finish();
    }
}

}  // namespace
