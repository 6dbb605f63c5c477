// The jump, landing on wall tops, dropping off them, and the board clamp.
#include <gtest/gtest.h>

#include "tests/glimmaze/world/hero/hero_world.h"

namespace {

using HeroJump = HeroWorld;

// Each UpdateJump call is one frame and returns true while a jump is running, the landing frame
// included. Twelve calls make a whole jump, and the thirteenth finds nothing to do.
TEST_F(HeroJump, AJumpOnTheFloorRunsThroughItsHeights)
{
    OpenBoard();
    Place(0.5f, 0.5f, 0.5f);
    Hero().StartJump();
    // Seven calls climb by 0.2 from 0.5 to 1.9 and four come down by 0.2 to 1.1. The twelfth drops
    // 0.6 at once onto the floor height. The counter falls by one per call throughout and passes
    // zero on the way up.
    const struct {
        float z;
        int counter;
    } frames[] = {{0.7f, 4},  {0.9f, 3},  {1.1f, 2},  {1.3f, 1},  {1.5f, 0},  {1.7f, -1},
                  {1.9f, -2}, {1.7f, -3}, {1.5f, -4}, {1.3f, -5}, {1.1f, -6}, {0.5f, -7}};
    int frame = 1;
    for (const auto& f : frames) {
        EXPECT_TRUE(Hero().UpdateJump()) << "frame " << frame;
        EXPECT_FLOAT_EQ(Hero().m_pos.z, f.z) << "frame " << frame;
        EXPECT_EQ(Hero().m_jumpCounter, f.counter) << "frame " << frame;
        frame++;
    }
    EXPECT_EQ(Hero().m_jumping, 0);
    // The direction is a global and outlives the hero, so a finished jump has to leave it at 1 for
    // the next one to climb.
    EXPECT_EQ(g_jumpDir, 1);
    EXPECT_FALSE(Hero().UpdateJump());
    EXPECT_EQ(Hero().m_pos.z, 0.5f);
}

// Two updates take the counter to 3, and a second start must leave it there instead of beginning
// the count again.
TEST_F(HeroJump, StartJumpDoesNothingDuringAJump)
{
    Hero().StartJump();
    Hero().UpdateJump();
    Hero().UpdateJump();
    Hero().StartJump();
    EXPECT_EQ(Hero().m_jumpCounter, 3);
}

TEST_F(HeroJump, LandsOnAWallTopAndDropsOffWhenTheFootprintIsClear)
{
    OpenBoard({{7, 7}});  // a block spanning x 0..1, y 0..1
    Place(-0.5f, 0.5f, 0.5f);
    Hero().StartJump();
    for (int frame = 1; frame <= 5; frame++)
        Hero().UpdateJump();
    // Only the position changes here. The height reached is passed back in, so the jump goes on
    // from 1.5 and comes down on the block.
    Place(0.5f, 0.5f, Hero().m_pos.z);  // carried over the block at the top of the jump
    while (Hero().m_jumping)
        Hero().UpdateJump();
    EXPECT_EQ(Hero().m_pos.z, 1.5f);
    EXPECT_EQ(Hero().m_groundZ, 1.5f);

    // Walking off toward +x: the footprint (half width 0.25) leaves the block
    // once x - 0.25 reaches its edge at 1.
    const struct {
        float x, z;
    } walk[] = {{0.9f, 1.5f}, {1.1f, 1.5f}, {1.24f, 1.5f}, {1.25f, 0.5f}, {1.1f, 0.5f}};
    // The drop takes a single call and is not a jump, so UpdateJump returns false even as z goes
    // from 1.5 to 0.5. At 1.24 the footprint still reaches back to 0.99, at 1.25 it only touches
    // 1. The last row overlaps the block again from the floor and must not lift the hero.
    for (const auto& w : walk) {
        Hero().m_pos.x = w.x;
        EXPECT_FALSE(Hero().UpdateJump());
        EXPECT_EQ(Hero().m_pos.z, w.z) << "x " << w.x;
    }
}

TEST_F(HeroJump, AJumpThatLeavesTheBlockBeforeLandingEndsOnTheFloor)
{
    OpenBoard({{7, 7}});
    Place(1.5f, 0.5f, 0.5f);
    Hero().StartJump();
    for (int frame = 1; frame <= 6; frame++) {
        if (frame == 3)
            Hero().m_pos.x = 0.5f;  // over the block
        Hero().UpdateJump();
    }
    // The ground height is already the wall top while the hero is still in the air. It has to
    // follow him off the block again, or he would land at 1.5 over open floor.
    EXPECT_EQ(Hero().m_groundZ, 1.5f);
    Hero().m_pos.x = -0.5f;  // clear of it again
    while (Hero().m_jumping)
        Hero().UpdateJump();
    EXPECT_EQ(Hero().m_pos.z, 0.5f);
}

TEST_F(HeroJump, KeepsTheHeroWithinTheBorderCells)
{
    OpenBoard();
    // Both axes are held to -6.5..7.5, the centres of cells 0 and 14, since cell i has its centre
    // at i - 6.5. The last two rows lie on or just inside the limits and must come back unchanged.
    const struct {
        float x, y, cx, cy;
    } cases[] = {{-7.0f, 8.0f, -6.5f, 7.5f},  {7.6f, -6.6f, 7.5f, -6.5f},
                 {-6.5f, 7.5f, -6.5f, 7.5f},  {7.49f, -6.49f, 7.49f, -6.49f}};
    for (const auto& k : cases) {
        Place(k.x, k.y, 1.5f);
        // With the ground at the hero's own height and no jump running, the clamp is seen to work
        // outside jumps too.
        Hero().m_groundZ = 1.5f;
        Hero().UpdateJump();
        EXPECT_EQ(Hero().m_pos.x, k.cx);
        EXPECT_EQ(Hero().m_pos.y, k.cy);
    }
}

}  // namespace
