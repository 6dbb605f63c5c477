// The built-in layouts as the board loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "glimmaze/world/board/board.h"

namespace {

// Checks the table of built-in layouts, both directly through CellOf and as Reset puts it into a
// board for the chosen m_level. Cells lie row by row, so row r, column c is at r * BOARD_SIZE + c.
unsigned char CellOf(int layout, int r, int c)
{
    return g_levelLayouts[layout][r * BOARD_SIZE + c];
}

TEST(Layouts, ResetCountsTheApplesOfEveryLayout)
{
    const int apples[LEVEL_COUNT] = {93,  125, 111, 129, 132, 127, 124, 122, 133, 116,
                                     105, 130, 93,  113, 103, 111, 116, 132, 127, 122};
    // One board serves all levels, so Reset must start its count afresh: layout 1 has to give 125,
    // not 93 + 125.
    CBoard board;
    for (int level = 0; level < LEVEL_COUNT; level++) {
        board.m_level = level;
        board.Reset();
        EXPECT_EQ(board.m_applesLeft, apples[level]) << "layout " << level;
        EXPECT_EQ(std::memcmp(board.m_cells, g_levelLayouts[level], BOARD_CELLS), 0);
    }
}

TEST(Layouts, TheLastFiveRepeatEarlierOnes)
{
    // Each pair is the copy, then its source; a change to one layout must be made in the other
    // too.
    const int copies[][2] = {{15, 2}, {16, 9}, {17, 4}, {18, 5}, {19, 7}};
    for (const auto& copy : copies) {
        EXPECT_EQ(std::memcmp(g_levelLayouts[copy[0]], g_levelLayouts[copy[1]], BOARD_CELLS), 0)
            << "layout " << copy[0];
    }
}

TEST(Layouts, BorderIsWallAndCodesAreKnown)
{
    for (int layout = 0; layout < LEVEL_COUNT; layout++) {
        for (int i = 0; i < BOARD_SIZE; i++) {
            EXPECT_EQ(CellOf(layout, 0, i), CELL_WALL) << layout;
            EXPECT_EQ(CellOf(layout, BOARD_SIZE - 1, i), CELL_WALL) << layout;
            EXPECT_EQ(CellOf(layout, i, 0), CELL_WALL) << layout;
            EXPECT_EQ(CellOf(layout, i, BOARD_SIZE - 1), CELL_WALL) << layout;
        }
        const unsigned char* cells = g_levelLayouts[layout];
        EXPECT_TRUE(std::all_of(cells, cells + BOARD_CELLS, [](unsigned char v) { return v <= CELL_APPLE; }));
    }
}

// Cell (1, 1) spans -6 to -5 in x and y, so its centre is the hero's start at (-5.5, -5.5).
TEST(Layouts, StartCellHoldsAnAppleOnlyInTheFirstLayout)
{
    for (int layout = 0; layout < LEVEL_COUNT; layout++)
        EXPECT_EQ(CellOf(layout, 1, 1), layout == 0 ? CELL_APPLE : CELL_EMPTY) << layout;
}

TEST(Layouts, CellsAroundTheOriginOfLayoutNine)
{
    CBoard board;
    board.m_level = 9;
    board.Reset();
    EXPECT_EQ(board.m_applesLeft, 116);
    // These four cells meet at the world origin, where the enemies start. The enemy tests use this
    // layout to hold them there.
    EXPECT_EQ(board.m_cells[6 * BOARD_SIZE + 6], CELL_WALL);
    EXPECT_EQ(board.m_cells[6 * BOARD_SIZE + 7], CELL_APPLE);
    EXPECT_EQ(board.m_cells[7 * BOARD_SIZE + 6], CELL_WALL);
    EXPECT_EQ(board.m_cells[7 * BOARD_SIZE + 7], CELL_WALL);
}

}  // namespace
