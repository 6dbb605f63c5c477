// The twenty built-in layouts. Each layout is written as fifteen rows of
// fifteen characters, one per column: '#' a wall block, 'o' an apple, '.' an
// empty floor square. The rows are turned into cell codes at compile time; a
// row of the wrong length or an unknown character does not compile.
#include "glimmaze/world/board/board.h"

namespace {

// Counts the layouts that are drawn, not the levels: twenty levels share these fifteen. It equals
// the board's side length, but the two are independent. Raising it without adding a drawing leaves
// an all-zero layout, which compiles until some level uses it; lowering it below the number of
// drawings is an error at once.
enum { DRAWN_LAYOUT_COUNT = 15 };

// Indexed by layout, row and column. The extra character in the last bound holds each string's
// terminating zero, so sixteen characters do not fit, while a row of fourteen is padded with a
// zero that CellCode then rejects. That check reaches only layouts that kLayoutOfLevel names, so a
// new drawing is not checked until a level plays it. Each layout is closed by a border of wall
// blocks; nothing here checks this, so keep it when editing.
constexpr char kLayoutRows[DRAWN_LAYOUT_COUNT][BOARD_SIZE][BOARD_SIZE + 1] = {
    {   // layout 0
        "###############",
        "#ooooooooooooo#",
        "#o####oo#####o#",
        "#o####oo#####o#",
        "#o##ooooooo##o#",
        "#o##o##.##o##o#",
        "#o##o#.o.#o##o#",
        "#oooo.ooo.oooo#",
        "#oooo#.o.#oooo#",
        "#o##o##.##o##o#",
        "#o##ooooooo##o#",
        "#o####oo#####o#",
        "#o####oo#####o#",
        "#ooooooooooooo#",
        "###############",
    },
    {   // layout 1
        "###############",
        "#.ooooooooooo.#",
        "#o##o#o#oo#o#o#",
        "#oo#o#o#oooo#o#",
        "#oo#ooooo#oooo#",
        "#o#ooo##oooooo#",
        "#ooooooooooooo#",
        "#o##oooo##oo#o#",
        "#oo#oooooooo#o#",
        "#o##oooo##oo#o#",
        "#ooooooooooooo#",
        "#o#o###oo#o#oo#",
        "#o#o###oo###oo#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 2
        "###############",
        "#.o#ooooooooo.#",
        "#ooooooooooooo#",
        "#oo#o#o#oooo#o#",
        "#oo#o##oo#oooo#",
        "#o#ooooo##o##o#",
        "#o####ooooo##o#",
        "#ooooooo##oo#o#",
        "#o#ooooooooo#o#",
        "#o#o##o######o#",
        "#o#o##o###o#oo#",
        "#o#o#ooo##o#oo#",
        "#o####o###o#oo#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 3
        "###############",
        "#.o#ooooooooo.#",
        "#ooooooooooooo#",
        "#oo#o#o#oooo#o#",
        "#oo#ooooo#oooo#",
        "#o#ooooooooooo#",
        "#oooo#ooo#oooo#",
        "#o##oooo##oo#o#",
        "#ooooooooooo#o#",
        "#o##o#oo##oo#o#",
        "#oooooo#oooooo#",
        "#o##oo#oo###oo#",
        "#o##o#o#o###oo#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 4
        "###############",
        "#.o#ooooooooo.#",
        "#oooo#ooo#oooo#",
        "#oo#o#oooooo#o#",
        "#oo#ooooo#oooo#",
        "#o#oo#o#oooooo#",
        "#ooooooooooooo#",
        "#o##ooooo#oo#o#",
        "#oooo#oooooo#o#",
        "#o##oooo##oo#o#",
        "#oooo#oooooooo#",
        "#o#ooo##o###oo#",
        "#o##oo#oo#oooo#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 5
        "###############",
        "#.ooooooooooo.#",
        "#o#o##o#oo#o#o#",
        "#oooo#o#oooo#o#",
        "#oo#ooooo#oooo#",
        "#o#ooooooooooo#",
        "#o#o#ooooo#o#o#",
        "#oooooooo#oo#o#",
        "#oo#oooooooo#o#",
        "#o##oooo##oo#o#",
        "#ooooooooooooo#",
        "#o#o###oo####o#",
        "#o#oo#ooo#o#oo#",
        "#.oooooooooo#.#",
        "###############",
    },
    {   // layout 6
        "###############",
        "#.o#ooooooooo.#",
        "#o#oo#o#oo#o#o#",
        "#oo#o#oooooo#o#",
        "#oo#ooooo#oooo#",
        "#o#ooooooooooo#",
        "#ooooooooooooo#",
        "#o##oooo##oo#o#",
        "#ooooooooooo#o#",
        "#o##o########o#",
        "#oooo#ooooo#oo#",
        "#o#oo#o###o#oo#",
        "#oo#o#ooo###oo#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 7
        "###############",
        "#.ooooooooooo.#",
        "#o#o#oo####o#o#",
        "#oooo###oooooo#",
        "#o####ooo#oooo#",
        "#o#ooooooooooo#",
        "#o####oooooooo#",
        "#oo#o#ooo#oo#o#",
        "#oo#o#o#oooooo#",
        "#o##o#oo##oo#o#",
        "#oooo#oooooooo#",
        "#o#oo####ooooo#",
        "#o#o#oooo#o#oo#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 8
        "###############",
        "#.ooo.ooo.ooo.#",
        "#o#ooooooo#o#o#",
        "#oooo#oooooooo#",
        "#oo#o#ooo#oooo#",
        "#o#oo#oooooooo#",
        "#oooo#ooo#oooo#",
        "#oo#ooooo#oo#o#",
        "#oo#o#oooooooo#",
        "#o##oooo##oo#o#",
        "#oooo#oooooooo#",
        "#o#ooo###ooooo#",
        "#o#o#oooo#o#oo#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 9
        "###############",
        "#.ooo#o#ooooo.#",
        "#o#o##o#oo#o#o#",
        "#oooo#o######o#",
        "#oo#ooooo#oooo#",
        "#o#ooooooooooo#",
        "#o#o#o#ooo#o#o#",
        "#ooooo##o#oo#o#",
        "#oo#oo#ooooo#o#",
        "#o##oooo##oo#o#",
        "#oooooo##ooo#o#",
        "#o#o##ooo#o##o#",
        "#o#oo#ooo#o##o#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 10
        "###############",
        "#.ooooooooooo.#",
        "#oo###o#o#o#o##",
        "#oo#ooo#o#o##o#",
        "#.o#o##oo#o#oo#",
        "#o#oo#oo##o##o#",
        "#o####ooooo##o#",
        "#.oooooo##oo#o#",
        "#o#ooooooooo#o#",
        "#o####o#oo#o#o#",
        "#ooo##o#o#oooo#",
        "#o###oooo#o#oo#",
        "#o####o###o#oo#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 11
        "###############",
        "#.ooooooooooo.#",
        "#o.ooooooooo.o#",
        "#oo.ooooooo.oo#",
        "#.oo#oo#oo#ooo#",
        "#oooo.ooo.oooo#",
        "#ooooo.o.ooooo#",
        "#...#..o..#...#",
        "#ooooo.o.ooooo#",
        "#oooo.ooo.oooo#",
        "#ooo#oo#oo#ooo#",
        "#oo.ooooooo.oo#",
        "#o.ooooooooo.o#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 12
        "###############",
        "#.ooooooooooo.#",
        "#o###########o#",
        "#oo.ooooooo.oo#",
        "#.#####oo####o#",
        "#oooo.ooo.oo#o#",
        "#o#ooo.o.ooo#o#",
        "#.#.#.....#...#",
        "#o#ooo.o.ooo#o#",
        "#oooo.ooo.oo#o#",
        "#o#####oo####o#",
        "#oo.ooooooo.oo#",
        "#o###########o#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 13
        "###############",
        "#.ooooooooooo.#",
        "#o#o#o#o#o#o#o#",
        "#oo.ooooooo.oo#",
        "#.#o#o#oo#o#oo#",
        "#oooo.ooo.oo#o#",
        "#o#ooo.o.ooooo#",
        "#.o.#.....#...#",
        "#o#ooo.o.ooo#o#",
        "#oooo.ooo.oo#o#",
        "#o#o#o#oo#o#oo#",
        "#oo.ooooooo.oo#",
        "#o#o#o#o#o#o#o#",
        "#.ooooooooooo.#",
        "###############",
    },
    {   // layout 14
        "###############",
        "#.ooooo#ooooo.#",
        "#oo#o#oo#o#o#o#",
        "#oo.ooooooo.oo#",
        "#.#o#o#oo#o#oo#",
        "#oooo.ooo.oo#o#",
        "#o#o#o.#.#oooo#",
        "#.o.#....#o...#",
        "###o#o.o.#oo#o#",
        "#oooo.ooo.oo#o#",
        "#o#o#o##o##o#o#",
        "#oo.ooooooo.oo#",
        "#o#o#o###o###o#",
        "#.ooooo#ooooo.#",
        "###############",
    },
};

// Which drawn layout each level plays: 0..14 in order, then repeats of
// layouts 2, 9, 4, 5 and 7.
constexpr int kLayoutOfLevel[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
    2, 9, 4, 5, 7,
};
// The array's bound is deduced from its list, so this counts the entries: 15 + 5 = 20. It does not
// look at their values; an entry of 15 or more would index past kLayoutRows, which the compiler
// refuses when it evaluates Cell for g_levelLayouts.
static_assert(sizeof(kLayoutOfLevel) / sizeof(kLayoutOfLevel[0]) == LEVEL_COUNT,
              "one drawn layout per level");

// Throws (and so fails to compile in a constant expression) on a character
// other than '#', 'o' and '.'.
constexpr unsigned char CellCode(char ch)
{
    // Only the chosen branch of the chain is evaluated, so the throw does no harm for the three
    // valid characters. The terminating zero of a short row matches none of them and ends at the
    // throw, which is how a missing column is caught. The result is stored in an unsigned char, so
    // the cell codes must stay within 0 to 255.
    return ch == '#' ? CELL_WALL
         : ch == 'o' ? CELL_APPLE
         : ch == '.' ? CELL_EMPTY
         : throw "layout character must be '#', 'o' or '.'";
}

// Gives the code of one square of a level, for use in the initialiser of g_levelLayouts. There it
// is evaluated by the compiler, so a level, row or column outside the tables is a compile error
// and needs no range check.
constexpr unsigned char Cell(int level, int r, int c)
{
    // Two lookups: the level picks its layout, then the row and column pick the character. For
    // level 15, row 1, column 2, kLayoutOfLevel gives layout 2, whose row 1 starts "#.o#", so the
    // character is 'o' and the result CELL_APPLE.
    return CellCode(kLayoutRows[kLayoutOfLevel[level]][r][c]);
}

}  // namespace

// Lists the fifteen cells of one row, separated by commas and with none at the end, so that
// GLZ_LAYOUT can join rows with its own commas. The columns are written out as 0 to 14 and do not
// follow BOARD_SIZE; a change of the board's size must be made here too.
#define GLZ_ROW(l, r) \
    Cell(l, r, 0), Cell(l, r, 1), Cell(l, r, 2), Cell(l, r, 3), Cell(l, r, 4), \
    Cell(l, r, 5), Cell(l, r, 6), Cell(l, r, 7), Cell(l, r, 8), Cell(l, r, 9), \
    Cell(l, r, 10), Cell(l, r, 11), Cell(l, r, 12), Cell(l, r, 13), Cell(l, r, 14)
// Braces one level's fifteen rows into the initialiser of a single flat array. Rows follow one
// another, so a square lands at r * 15 + c: row 6, column 6 is element 96.
#define GLZ_LAYOUT(l) { \
    GLZ_ROW(l, 0), GLZ_ROW(l, 1), GLZ_ROW(l, 2), GLZ_ROW(l, 3), GLZ_ROW(l, 4), \
    GLZ_ROW(l, 5), GLZ_ROW(l, 6), GLZ_ROW(l, 7), GLZ_ROW(l, 8), GLZ_ROW(l, 9), \
    GLZ_ROW(l, 10), GLZ_ROW(l, 11), GLZ_ROW(l, 12), GLZ_ROW(l, 13), GLZ_ROW(l, 14) }

// Being constexpr, the table must have a constant initialiser, and this is what turns CellCode's
// throw into a compile error. The arguments are level numbers, not layout numbers: GLZ_LAYOUT(19)
// expands to layout 7. A new level needs an entry here as well as in kLayoutOfLevel, since
// elements without an initialiser are silently set to 0.
constexpr unsigned char g_levelLayouts[LEVEL_COUNT][BOARD_CELLS] = {
    GLZ_LAYOUT(0), GLZ_LAYOUT(1), GLZ_LAYOUT(2), GLZ_LAYOUT(3), GLZ_LAYOUT(4),
    GLZ_LAYOUT(5), GLZ_LAYOUT(6), GLZ_LAYOUT(7), GLZ_LAYOUT(8), GLZ_LAYOUT(9),
    GLZ_LAYOUT(10), GLZ_LAYOUT(11), GLZ_LAYOUT(12), GLZ_LAYOUT(13), GLZ_LAYOUT(14),
    GLZ_LAYOUT(15), GLZ_LAYOUT(16), GLZ_LAYOUT(17), GLZ_LAYOUT(18), GLZ_LAYOUT(19),
};
// 20 * 225 = 4500 bytes holds only while a cell takes one byte. The size comes from the declared
// bounds, not from the number of GLZ_LAYOUT entries listed.
static_assert(sizeof(g_levelLayouts) == LEVEL_COUNT * BOARD_CELLS, "20 layouts of 225 cells");

#undef GLZ_LAYOUT
#undef GLZ_ROW
