// The camera, the view operations and the frame's texts, on a real GL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/game_folder.h"
#include "glimmaze/app/glimmaze_dlg.h"
#include "platform/headless/headless.h"

namespace {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::EnableHeadless(1024, 768);
        platform::CaptureFrames(true);
        folder = std::make_unique<ScopedGameFolder>("view");
        dlg = std::make_unique<CGlimmazeDlg>();
        app.m_pMainWnd = dlg.get();
        ASSERT_TRUE(dlg->CreateModalWindow());
    }
    void TearDown() override
    {
        dlg->DestroyModalWindow();
        dlg.reset();
        folder.reset();
    }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; i++) {
            platform::AdvanceVirtualClock(FRAME_PERIOD_MS);
            platform::RunDueTimers();
        }
    }
    // The presented frame's pixel (x, y), y counted from the top.
    unsigned Pixel(int x, int y)
    {
        int w, h;
        const unsigned char* rgba;
        if (!platform::LastFrame(&w, &h, &rgba))
            return 0;
        const unsigned char* p = rgba + ((size_t)(h - 1 - y) * w + x) * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    // The leftmost and lowest pixel of exactly the given colour inside a box.
    bool Extent(unsigned rgb, int x0, int y0, int x1, int y1, int* left, int* bottom)
    {
        *left = 1 << 30;
        *bottom = -1;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                if (Pixel(x, y) == rgb) {
                    *left = std::min(*left, x);
                    *bottom = std::max(*bottom, y);
                }
        return *bottom >= 0;
    }

    CWinApp app{"Glimmaze"};
    std::unique_ptr<ScopedGameFolder> folder;
    std::unique_ptr<CGlimmazeDlg> dlg;
};

TEST_F(ViewTest, TheCameraSettlesBehindTheHero)
{
    CGame& game = dlg->m_game;
    Tick(300);  // the title keeps the smoothing going
    EXPECT_NEAR(g_followDir.x, 1.0f, 1e-5);
    EXPECT_NEAR(game.m_eye.x, -9.5f, 1e-4);
    EXPECT_FLOAT_EQ(game.m_eye.y, -5.5f);
    EXPECT_NEAR(game.m_eye.z, 3.75f, 1e-5);
    EXPECT_FLOAT_EQ(game.m_center.x, -5.5f);
    EXPECT_FLOAT_EQ(game.m_center.y, -5.5f);
    EXPECT_FLOAT_EQ(game.m_center.z, 0.75f);
    // A jump moves neither the eye nor the look-at point.
    game.m_hero.m_pos.z = 1.9f;
    Vec3 eye = game.m_eye;
    Tick();
    EXPECT_FLOAT_EQ(game.m_eye.z, eye.z);
    EXPECT_FLOAT_EQ(game.m_center.z, 0.75f);
}

TEST_F(ViewTest, ScreenToWorldAndBack)
{
    CGame& game = dlg->m_game;
    Tick(300);
    for (auto size : {std::pair<int, int>{1024, 768}, {1023, 767}}) {
        game.SetViewSize(size.first, size.second);
        Vec3 centre;
        game.ScreenToWorld(size.first / 2, size.second / 2, centre);
        EXPECT_NEAR(centre.x, game.m_center.x, 1e-5);
        EXPECT_NEAR(centre.y, game.m_center.y, 1e-5);
        EXPECT_NEAR(centre.z, game.m_center.z, 1e-5);
    }
    game.SetViewSize(1024, 768);
    Vec3 p;
    game.ScreenToWorld(874, 100, p);
    int x = 0, y = 0;
    ASSERT_TRUE(game.ProjectToScreen(p, x, y));
    EXPECT_NEAR(x, 874, 1);
    EXPECT_NEAR(y, 100, 1);
    EXPECT_FALSE(game.IsOnScreen(game.m_eye));
    Vec3 behind = {game.m_eye.x - 1, game.m_eye.y, game.m_eye.z};
    EXPECT_FALSE(game.IsOnScreen(behind));
    EXPECT_TRUE(game.IsOnScreen(game.m_center));
    // 300 pixels left of the view's edge is still on screen; 301 is not.
    Vec3 edge;
    game.ScreenToWorld(-300, 384, edge);
    EXPECT_TRUE(game.IsOnScreen(edge));
    game.ScreenToWorld(-302, 384, edge);
    EXPECT_FALSE(game.IsOnScreen(edge));
}

TEST_F(ViewTest, CountersAndBannerStandAtTheirPixels)
{
    platform::SimulateKey(WM_KEYDOWN, VK_SPACE);
    Tick();
    struct Text {
        unsigned rgb;
        int x, baseline;
    } texts[] = {
        {0x00FF00, 874, 100},  // Apples
        {0x00FFFF, 874, 150},  // Level
        {0xFF0000, 874, 200},  // Lives
        {0xFF00FF, 874, 250},  // Scores
    };
    // The first letter of each (A, L, L, S: no descender) sits on the baseline.
    for (const Text& t : texts) {
        int left, bottom;
        ASSERT_TRUE(Extent(t.rgb, 860, t.baseline - 30, 1023, t.baseline + 10, &left, &bottom)) << std::hex << t.rgb;
        EXPECT_NEAR(left, t.x, 2) << std::hex << t.rgb;
        ASSERT_TRUE(Extent(t.rgb, left, t.baseline - 30, left + 12, t.baseline + 10, &left, &bottom));
        EXPECT_NEAR(bottom, t.baseline, 1) << std::hex << t.rgb;
    }
    int left, bottom;
    ASSERT_TRUE(Extent(0x00FFFF, 380, 150, 700, 200, &left, &bottom));  // "Level 1"
    EXPECT_NEAR(left, 412, 2);
    EXPECT_NEAR(bottom, 192, 1);
}

TEST_F(ViewTest, BannerShowsForOneHundredAndOneSceneFrames)
{
    CGame& game = dlg->m_game;
    Tick(5);  // splash frames neither advance nor reset the count
    EXPECT_EQ(game.m_bannerFrames, 0);
    platform::SimulateKey(WM_KEYDOWN, VK_SPACE);
    Tick(100);
    EXPECT_EQ(game.m_bannerFrames, 100);
    EXPECT_EQ(game.m_showLevelBanner, 1);
    Tick();
    EXPECT_EQ(game.m_bannerFrames, 101);
    EXPECT_EQ(game.m_showLevelBanner, 0);
    Tick();
    EXPECT_EQ(game.m_bannerFrames, 0);
}

TEST_F(ViewTest, SplashFillsTheViewAndTheTableShowsAfterAGameOver)
{
    Tick();
    // The title picture covers every corner (no clear colour left showing).
    const unsigned clear = (26 << 16) | (26 << 8) | 128;  // (0.1, 0.1, 0.5)
    for (auto corner : {std::pair<int, int>{0, 0}, {1023, 0}, {0, 767}, {1023, 767}, {512, 384}})
        EXPECT_NE(Pixel(corner.first, corner.second), clear);
    CGame& game = dlg->m_game;
    game.m_gameOver = 1;
    game.m_best.Store(0, "Ann", 40);
    Tick();
    int left, bottom;
    ASSERT_TRUE(Extent(0xFFFF00, 340, 20, 800, 55, &left, &bottom));  // "The Best:"
    EXPECT_NEAR(left, 362, 2);
    EXPECT_NEAR(bottom, 50, 1);
    ASSERT_TRUE(Extent(0xFF00FF, 340, 70, 800, 102, &left, &bottom));  // "1. Ann : 40"
    EXPECT_NEAR(left, 362, 2);
    ASSERT_TRUE(Extent(0xFFFF00, 340, 320, 900, 356, &left, &bottom));  // the footer
    EXPECT_NEAR(bottom, 350, 1);
}

}  // namespace
