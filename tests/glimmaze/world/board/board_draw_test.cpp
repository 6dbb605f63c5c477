// The board drawn on a real OpenGL context: its use of the random source,
// the burst ages and the state it leaves behind.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "glimmaze/game/game_random.h"
#include "glimmaze/render/compiled_geometry.h"
#include "glimmaze/world/board/board.h"
#include "tests/glimmaze/world/board/offscreen_gl.h"

namespace {

[[maybe_unused]] const auto* const s_gl = ::testing::AddGlobalTestEnvironment(new OffscreenGl);

class BoardDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        OffscreenGl::OrthoView(30);
        glEnable(GL_DEPTH_TEST);
    }

    static int AppleCells(const CBoard& board)
    {
        int n = 0;
        for (unsigned char cell : board.m_cells)
            n += cell == CELL_APPLE;
        return n;
    }
};

TEST_F(BoardDraw, TakesOneRandomNumberPerAppleCell)
{
    struct Case {
        int level;
        int eaten;   // apples turned into empty cells before drawing
        int bursts;  // bursts running while drawing
    } cases[] = {{0, 0, 0}, {9, 0, 3}, {14, 40, 10}, {11, 130, 1}};
    for (const Case& k : cases) {
        CBoard board;
        board.m_level = k.level;
        board.Reset();
        int eaten = 0;
        for (unsigned char& cell : board.m_cells) {
            if (cell == CELL_APPLE && eaten < k.eaten) {
                cell = CELL_EMPTY;
                eaten++;
            }
        }
        for (int i = 0; i < k.bursts; i++)
            board.AddBurst(0.5f, 0.5f, 0.5f);
        for (int frame = 0; frame < 2; frame++) {
            SetGameRandomState(0x1234u + frame);
            board.Step();
            const uint32_t after = GameRandomState();
            board.Draw();
            EXPECT_EQ(after, GameRandomState()) << "the drawing takes none";
            SetGameRandomState(0x1234u + frame);
            for (int i = 0; i < AppleCells(board); i++)
                GameRandom();
            EXPECT_EQ(after, GameRandomState()) << "layout " << k.level << ", " << k.eaten << " eaten";
        }
    }
}

TEST_F(BoardDraw, ABurstLastsTwentyOneFrames)
{
    CBoard board;
    board.Reset();
    board.AddBurst(-5.5f, -5.5f, 0.5f);
    for (int frame = 1; frame <= 21; frame++) {
        ASSERT_EQ(board.m_bursts[0].active, 1) << frame;
        board.Step();
        board.Draw();
        EXPECT_EQ(board.m_bursts[0].age, frame == 21 ? 0 : frame);
    }
    EXPECT_EQ(board.m_bursts[0].active, 0);
    EXPECT_EQ(board.m_bursts[0].x, -5.5f);  // the position stays
}

TEST_F(BoardDraw, SpinGrowsByTenPerBoardStepAndTheDrawingMovesNothing)
{
    CBoard board;
    board.Reset();
    board.AddBurst(0.5f, 0.5f, 0.5f);
    const float before = g_boardSpin;
    board.Step();
    board.Step();
    EXPECT_FLOAT_EQ(g_boardSpin, before + 20.0f);
    board.Draw();
    board.Draw();
    EXPECT_FLOAT_EQ(g_boardSpin, before + 20.0f);
    EXPECT_EQ(board.m_bursts[0].age, 2);
}

// With the pictures (made by the game's data build) and without them: the
// same state after the drawing, and the model-view matrix as on entry.
TEST_F(BoardDraw, LeavesBlendAndAlphaTestOffAndDecal)
{
    for (bool withPictures : {false, true}) {
        CBoard board;
        if (withPictures) {
            ASSERT_EQ(board.Init(), 1);
            ASSERT_NE(board.m_texLandscape, 0u) << "the board pictures are missing";
        } else {
            board.Reset();
        }
        board.AddBurst(0.5f, 0.5f, 0.5f);
        GLfloat before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        glDepthFunc(GL_LEQUAL);  // as the scene set-up leaves it
        board.Step();
        board.Draw();
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        GLint depthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        EXPECT_EQ(depthFunc, GL_LEQUAL);
        glDepthFunc(GL_LESS);
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(before[i], after[i]);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_DECAL);
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << withPictures;
    }
}

// The compiled drawing against the straightforward one on the same frame (same
// spin, same random numbers), on one board whose layout changes between the
// frames: its compiled walls and floor must be built again for the new one.
// The board is also seen low from each side, where blocks hide blocks: the
// compiled walls come in another order, and every face must still be there
// and hidden where it should be. (Ties at single pixels are too rare at this
// size; the drawing test's shots catch a wrong tie rule.)
TEST_F(BoardDraw, CompiledDrawingMatchesTheStraightforwardAcrossLayouts)
{
    glDepthFunc(GL_LEQUAL);  // as the scene set-up leaves it
    CBoard board;
    ASSERT_EQ(board.Init(), 1);
    struct View {
        int level;
        float aboutX, aboutZ;  // degrees: the tilt, then the side seen from
    };
    const View views[] = {{0, 30, 0}, {7, 30, 0}, {3, 30, 0}, {3, -60, 0}, {3, -60, 90}, {3, -60, 180}, {3, -60, 270}};
    for (const View& view : views) {
        OffscreenGl::OrthoView(view.aboutX);
        glRotatef(view.aboutZ, 0, 0, 1);
        const int level = view.level;
        board.m_level = level;
        board.Reset();
        board.m_cells[8 * BOARD_SIZE + 8] = CELL_EMPTY;  // an eaten apple keeps its tile
        std::vector<unsigned char> pictures[2];
        const float spin = g_boardSpin;
        const uint32_t random = GameRandomState();
        for (int straightforward : {1, 0}) {
            g_boardSpin = spin;
            SetGameRandomState(random);
            g_drawStraightforward = straightforward;
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            board.Step();
            board.Draw();
            std::vector<unsigned char>& rgb = pictures[straightforward];
            rgb.resize(OffscreenGl::WIDTH * OffscreenGl::HEIGHT * 3);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, OffscreenGl::WIDTH, OffscreenGl::HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        }
        g_drawStraightforward = 0;
        int largest = 0;
        for (size_t i = 0; i < pictures[0].size(); i++)
            largest = std::max(largest, std::abs(pictures[0][i] - pictures[1][i]));
        EXPECT_LE(largest, 2) << "layout " << level << " seen from " << view.aboutX << ", " << view.aboutZ;
    }
    glDepthFunc(GL_LESS);
}

}  // namespace
