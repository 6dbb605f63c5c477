#pragma once
// The maze: a 15 x 15 grid of wall, empty and apple cells, the 20 built-in
// layouts, the box-overlap test every collision rests on, and the ten slots
// of the eaten-apple burst.
//
// World frame: right-handed, z up, floor at z = 0, one cell one unit. Row r
// covers x from r - 7 to r - 6, column c covers y from c - 7 to c - 6; the
// centre of cell (r, c) is (r - 6.5, c - 6.5).
#include <GL/gl.h>

#include "glimmaze/render/compiled_geometry.h"
#include "glimmaze/world/board/board_geometry.h"

class CViewVolume;

enum { BOARD_SIZE = 15, BOARD_CELLS = BOARD_SIZE * BOARD_SIZE, LEVEL_COUNT = 20, BURST_COUNT = 10 };
enum : unsigned char { CELL_WALL = 0, CELL_EMPTY = 1, CELL_APPLE = 2 };

// An axis-aligned box: min x, y, z, then max x, y, z.
struct Box3 {
    float minX, minY, minZ;
    float maxX, maxY, maxZ;
};

// True when the boxes overlap on all three axes; boxes that only touch do not.
bool BoxesOverlap(const Box3& a, const Box3& b);

struct AppleBurst {
    int active;     // 0 free, 1 running
    int age;        // frames drawn so far, 0..20
    float x, y, z;  // where the apple was
};

// Row-major, 225 cell codes per layout; layouts 15..19 copy 2, 9, 4, 5, 7.
extern const unsigned char g_levelLayouts[LEVEL_COUNT][BOARD_CELLS];

// The board animation value: += 10 per stepped board, never reset.
extern float g_boardSpin;

class CBoard {
public:
    CBoard();
    virtual ~CBoard();

    int Init();           // layout 0, its apples, the textures; returns 1
    void Reset();         // loads layout m_level, counts apples, frees the bursts
    void AddBurst(float x, float y, float z);
    static Box3 CellBox(int r, int c);
    int LoadTextures();   // 1 on success, 0 after the "Can't load image" box

    // The board's part of a frame: Step advances it (the spin, the bursts'
    // ages, one GameRandom number per apple cell for its jitter, row by row)
    // and Draw shows it as the last step left it, changing nothing of the
    // board (only the drawing's caches of compiled geometry).
    void Step();
    void Draw() const;

    unsigned char m_cells[BOARD_CELLS];
    int m_level;
    GLuint m_texBoard;
    GLuint m_texWood;
    GLuint m_texTop;
    GLuint m_texLandscape;
    int m_applesLeft;
    AppleBurst m_bursts[BURST_COUNT];

private:
    // The steps of Draw, in their order.
    void DrawBursts() const;
    void DrawBackground() const;
    void DrawCell(int r, int c) const;
    void DrawWall(int r, int c) const;
    void DrawApple(int r, int c) const;
    void PlaceApple(int r, int c) const;
    void DrawFloorTile(int r, int c) const;

    // The same picture with less to fill: the walls first, then the apples,
    // and the background planes and the floor tiles last, where the depth
    // test rejects whatever walls and apples hide. Geometry is compiled once
    // per layout.
    void DrawCompiled() const;
    void DrawAppleCompiled(int r, int c) const;
    void DrawWallsCompiled(const CViewVolume& view) const;
    void DrawApplesCompiled(const CViewVolume& view) const;
    void DrawFloorCompiled() const;
    void DrawApplePiece(int piece) const;

    // What the last step leaves for the drawing: the bursts at the ages they
    // are shown at (before that step aged them) and each apple cell's jitter.
    AppleBurst m_shownBursts[BURST_COUNT];
    int m_jitter[BOARD_CELLS];

    // The drawing's caches, built on first use.
    mutable CBoardGeometry m_geometry;
    mutable CDisplayList m_appleLists[4];  // body, first leaf, second leaf, stalk
};
