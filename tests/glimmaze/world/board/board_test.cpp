// Burst slots, cell boxes and the box-overlap test.
#include <gtest/gtest.h>

#include "glimmaze/world/board/board.h"

namespace {

// Covers the parts of the board that work without drawing. AddBurst claims one of a fixed set of
// slots and Reset frees them; CellBox turns a row and column into a box, and BoxesOverlap compares
// two boxes. Each test builds its own board or boxes.
TEST(Bursts, ElevenBurstsFillTheTenSlotsAndTheLastIsDropped)
{
    CBoard board;
    board.m_level = 0;
    board.Reset();
    for (int i = 0; i < 11; i++)
        board.AddBurst(float(i), float(-i), 0.5f);
    // Burst i must sit in slot i. The eleventh has x = 10, so it would show up in whichever slot
    // it had overwritten.
    for (int i = 0; i < BURST_COUNT; i++) {
        const AppleBurst& b = board.m_bursts[i];
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(b.age, 0);
        EXPECT_EQ(b.x, float(i));
        EXPECT_EQ(b.y, float(-i));
        EXPECT_EQ(b.z, 0.5f);
    }
}

TEST(Bursts, AFreedSlotIsReusedFirstAndResetFreesAll)
{
    CBoard board;
    board.Reset();
    board.AddBurst(1, 1, 1);
    board.AddBurst(2, 2, 2);
    board.m_bursts[0].active = 0;
    // A nonzero age shows later that the third burst left this running slot alone.
    board.m_bursts[1].age = 7;
    board.AddBurst(3, 3, 3);
    EXPECT_EQ(board.m_bursts[0].x, 3.0f);
    EXPECT_EQ(board.m_bursts[1].age, 7);
    EXPECT_EQ(board.m_bursts[2].active, 0);

    board.Reset();
    for (const AppleBurst& b : board.m_bursts) {
        EXPECT_EQ(b.active, 0);
        EXPECT_EQ(b.age, 0);
    }
}

TEST(CellBox, SpansItsCell)
{
    struct Case {
        int r, c;
        Box3 box;
    } cases[] = {
        {0, 0, {-7, -7, 0, -6, -6, 1}},
        {7, 7, {0, 0, 0, 1, 1, 1}},
        {14, 3, {7, -4, 0, 8, -3, 1}},
    };
    // The low edge is the index minus 7, rows along x and columns along y: row 14, column 3 starts
    // at x = 7, y = -4.
    for (const Case& k : cases) {
        const Box3 b = CBoard::CellBox(k.r, k.c);
        EXPECT_EQ(b.minX, k.box.minX);
        EXPECT_EQ(b.minY, k.box.minY);
        EXPECT_EQ(b.minZ, k.box.minZ);
        EXPECT_EQ(b.maxX, k.box.maxX);
        EXPECT_EQ(b.maxY, k.box.maxY);
        EXPECT_EQ(b.maxZ, k.box.maxZ);
    }
}

Box3 UnitBoxAt(float x, float y, float z)
{
    return Box3{x - 0.5f, y - 0.5f, z - 0.5f, x + 0.5f, y + 0.5f, z + 0.5f};
}

TEST(BoxesOverlap, TouchingBoxesAreApartOnEveryAxis)
{
    struct Case {
        float dx, dy, dz;
        bool overlap;
    } cases[] = {
        {0, 0, 0, true},
        {1, 0, 0, false},     {0, 1, 0, false},     {0, 0, 1, false},
        {0.999f, 0, 0, true}, {0, 0.999f, 0, true}, {0, 0, 0.999f, true},
        {-1, 0, 0, false},    {0, -0.999f, 0, true},
        {0.999f, 0.999f, 1, false},
        {0.999f, 0.999f, 0.999f, true},
    };
    // These centres are exact in binary, so an offset of 1 makes the faces meet exactly: 0.25 +
    // 0.5 equals 1.25 - 0.5.
    const Box3 a = UnitBoxAt(0.25f, -3.0f, 0.5f);
    for (const Case& k : cases) {
        const Box3 b = UnitBoxAt(0.25f + k.dx, -3.0f + k.dy, 0.5f + k.dz);
        EXPECT_EQ(BoxesOverlap(a, b), k.overlap) << k.dx << ' ' << k.dy << ' ' << k.dz;
        EXPECT_EQ(BoxesOverlap(b, a), k.overlap);
    }
}

TEST(BoxesOverlap, ABoxInsideAnotherOverlapsIt)
{
    const Box3 outer = {-7, -7, 0, -6, -6, 1};
    // No faces cross here, so containment alone has to count as overlap.
    const Box3 inner = {-6.6f, -6.6f, 0.049f, -6.4f, -6.4f, 0.51f};
    EXPECT_TRUE(BoxesOverlap(outer, inner));
    EXPECT_TRUE(BoxesOverlap(inner, outer));
}

}  // namespace
