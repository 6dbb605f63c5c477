// Steps, wall slides, eating and the level clear.
#include <gtest/gtest.h>

#include "tests/glimmaze/world/hero/hero_world.h"
#include "glimmaze/world/enemies/enemy.h"

namespace {

using HeroMove = HeroWorld;

// The hero starts in the middle of cell (1, 1), and a step of 0.15 leaves him inside it, so the
// apple eaten is the one he stands on. It is worth 5 points, and its burst takes the first slot at
// the centre of the cell.
TEST_F(HeroMove, FirstStepEatsTheStartApple)
{
    EXPECT_EQ(Board().m_applesLeft, 93);
    Game().MoveForward();
    EXPECT_EQ(Game().m_score, 5);
    EXPECT_EQ(Game().m_lives, 3);
    EXPECT_EQ(Board().m_applesLeft, 92);
    EXPECT_EQ(Cell(1, 1), CELL_EMPTY);
    const AppleBurst& burst = Board().m_bursts[0];
    EXPECT_EQ(burst.active, 1);
    EXPECT_EQ(burst.age, 0);
    EXPECT_EQ(burst.x, -5.5f);
    EXPECT_EQ(burst.y, -5.5f);
    EXPECT_EQ(burst.z, 0.5f);
    EXPECT_EQ(Board().m_bursts[1].active, 0);
    ExpectNear(Hero().m_pos, -5.35f, -5.5f, 0.5f);
}

// Pushing straight into a wall block: a slide of 0.1 on every second tick.
TEST_F(HeroMove, SlidesAlongAWallOnEverySecondTick)
{
    struct Case {
        const char* name;
        float fx, fy;                   // facing
        std::pair<int, int> wall;       // the block ahead
        // The block's near face is at 1. From 0.65 a step of 0.15 gives 0.8, and with the half
        // width of 0.25 the hero would reach 1.05, so the step is refused.
        float x0, y0;                   // where the pushing starts
        float slideX, slideY;           // one slide
    } cases[] = {
        {"facing +x", 1, 0, {8, 7}, 0.65f, 0.5f, 0.0f, -0.1f},
        {"facing +y", 0, 1, {7, 8}, 0.5f, 0.65f, -0.1f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OpenBoard({k.wall});
        Face(k.fx, k.fy);
        Place(k.x0, k.y0, 0.5f);
        // The flag is a global shared by both cases and must be 0 for tick 1 to slide. A slide
        // sets it to 1, and the standing tick after it puts it back to 0.
        g_slideRetry = 0;
        for (int tick = 1; tick <= 6; tick++) {
            Game().MoveForward();
            const int slides = (tick + 1) / 2;  // ticks 1, 3, 5 slide; 2, 4, 6 stand
            ExpectNear(Hero().m_pos, k.x0 + slides * k.slideX, k.y0 + slides * k.slideY, 0.5f);
            EXPECT_EQ(g_slideRetry, tick % 2) << "tick " << tick;
        }
    }
}

TEST_F(HeroMove, ASlideIntoAnotherWallGivesNoStepAndClearsTheRetry)
{
    // The second block covers y -1..0. A slide from 0.3 to 0.2 would put the hero's edge at -0.05,
    // inside it.
    OpenBoard({{8, 7}, {7, 6}});  // one block ahead, one where the slide would go
    Place(0.65f, 0.3f, 0.5f);
    for (int tick = 0; tick < 2; tick++) {
        // TryMove returns the step that is allowed and leaves adding it to the caller. With both
        // ways blocked the step is exactly zero and the flag stays 0, so the second call behaves
        // like the first.
        const Vec3 moved = Hero().TryMove(Vec3{0.15f, 0.0f, 0.0f});
        ExpectNear(moved, 0, 0, 0, 0);
        EXPECT_EQ(g_slideRetry, 0);
    }
    ExpectNear(Hero().m_pos, 0.65f, 0.3f, 0.5f, 0);
}

TEST_F(HeroMove, ForwardThenBackEndsWhereItStarted)
{
    OpenBoard();
    Place(0.5f, 0.5f, 0.5f);
    // The facing has length 1, so a step of 0.15 splits into 0.15 * 0.6 = 0.09 along x and 0.15 *
    // 0.8 = 0.12 along y.
    Face(0.6f, 0.8f);
    Game().MoveForward();
    ExpectNear(Hero().m_pos, 0.59f, 0.62f, 0.5f);
    Game().MoveBackward();
    ExpectNear(Hero().m_pos, 0.5f, 0.5f, 0.5f);
}

// One turn is 0.13 radians, positive to the left. The two right turns after a left one therefore
// end at -0.13, which flips only the sign of the sine.
TEST_F(HeroMove, TurnsRotateTheHeadingAboutZ)
{
    Game().TurnLeft();
    EXPECT_NEAR(Hero().m_heading[0], std::cos(0.13), 1e-6);
    EXPECT_NEAR(Hero().m_heading[1], std::sin(0.13), 1e-6);
    Game().TurnRight();
    Game().TurnRight();
    EXPECT_NEAR(Hero().m_heading[0], std::cos(0.13), 1e-6);
    EXPECT_NEAR(Hero().m_heading[1], -std::sin(0.13), 1e-6);
    EXPECT_EQ(Hero().m_heading[2], 0.0f);
}

TEST_F(HeroMove, ALifeAtEveryMultipleOfFiveHundred)
{
    // The score after eating decides: 495 becomes 500 and gives a life, while 505 becomes 510 and
    // gives none, and neither does 0 becoming 5.
    struct Case {
        int score, lives;
    } cases[] = {{0, 3}, {495, 4}, {505, 3}, {995, 4}, {1495, 4}};
    for (const Case& k : cases) {
        // Loading the layout again puts back the apple that the previous case ate.
        LoadLevel(0);
        Place(-5.5f, -5.5f, 0.5f);
        Game().m_score = k.score;
        Game().m_lives = 3;
        Game().MoveForward();
        EXPECT_EQ(Game().m_score, k.score + 5);
        EXPECT_EQ(Game().m_lives, k.lives) << "from " << k.score;
    }
}

TEST_F(HeroMove, NothingIsEatenOrStoppedOnTopOfTheWalls)
{
    OpenBoard({{8, 7}});
    Cell(7, 7) = CELL_APPLE;
    Board().m_applesLeft = 1;
    // The step ends at 0.755, where the half width of 0.25 reaches 1.005, just past the block's
    // face at 1.
    Place(0.605f, 0.5f, 1.5f);  // on the floor this step would eat and hit the block
    Game().MoveForward();
    ExpectNear(Hero().m_pos, 0.755f, 0.5f, 1.5f);
    EXPECT_EQ(Cell(7, 7), CELL_APPLE);
    EXPECT_EQ(Game().m_score, 0);
}

TEST_F(HeroMove, TheLastAppleOfTheLastLayoutStartsTheFirstAgain)
{
    LoadLevel(19);
    // One apple stays, in cell (1, 2), which covers y -5..-4 and so holds the hero at -4.7. The
    // count is kept apart from the cells and has to be set to match.
    for (int i = 0; i < BOARD_CELLS; i++) {
        if (Board().m_cells[i] == CELL_APPLE && i != 1 * BOARD_SIZE + 2)
            Board().m_cells[i] = CELL_EMPTY;
    }
    ASSERT_EQ(Cell(1, 2), CELL_APPLE);
    Board().m_applesLeft = 1;
    Game().m_enemies.Reset();
    // Moved off their start so that the check for (0, 0, 0.5) below proves they were put back.
    for (CEnemy* enemy : Game().m_enemies.m_list)
        enemy->m_pos = Vec3{3.5f, 2.5f, 0.5f};
    Place(-5.5f, -4.7f, 0.5f);
    Face(0, 1);

    // Eating the last apple loads the new layout and returns the hero to the start within this
    // call. The caller then adds the returned step to the new position, so he ends one full step
    // from the start, not on it.
    const Vec3 moved = Hero().TryMove(Vec3{0.0f, 0.15f, 0.0f});
    Vec3Add(Hero().m_pos, Hero().m_pos, moved);

    EXPECT_EQ(Board().m_level, 0);
    // The full count of the first layout: the apple just eaten belonged to the old board, and the
    // one at the start is still uneaten.
    EXPECT_EQ(Board().m_applesLeft, 93);
    EXPECT_EQ(Cell(1, 1), CELL_APPLE);
    EXPECT_EQ(Game().m_score, 5);
    // The score is only 5, so this life comes from clearing the level and not from a multiple of
    // 500.
    EXPECT_EQ(Game().m_lives, 4);
    EXPECT_EQ(Game().m_showLevelBanner, 1);
    for (const AppleBurst& burst : Board().m_bursts)
        EXPECT_EQ(burst.active, 0);  // the new layout starts without bursts
    ASSERT_EQ(Game().m_enemies.m_list.size(), (size_t)ENEMY_COUNT);
    for (CEnemy* enemy : Game().m_enemies.m_list)
        ExpectNear(enemy->m_pos, 0, 0, 0.5f, 0);
    ExpectNear(Hero().m_pos, -5.5f + moved.x, -5.5f + moved.y, 0.5f + moved.z, 0);
    ExpectNear(moved, 0.0f, 0.15f, 0.0f, 0);
    EXPECT_EQ(Hero().m_heading[1], 1.0f);  // the heading is kept
}

}  // namespace
