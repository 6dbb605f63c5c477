#include "glimmaze/world/board/board.h"

#include <cmath>
#include <cstring>

float g_boardSpin = 0.0f;

CBoard::CBoard()
    : m_cells{}, m_level(0), m_texBoard(0), m_texWood(0), m_texTop(0), m_texLandscape(0),
      m_applesLeft(0), m_bursts{}
{
}

CBoard::~CBoard() = default;

int CBoard::Init()
{
    m_level = 0;
    Reset();
    LoadTextures();  // a missing picture leaves its surface plain; play goes on
    return 1;
}

void CBoard::Reset()
{
    std::memcpy(m_cells, g_levelLayouts[m_level], BOARD_CELLS);
    m_applesLeft = 0;
    for (unsigned char cell : m_cells) {
        if (cell == CELL_APPLE)
            m_applesLeft++;
    }
    for (AppleBurst& burst : m_bursts) {
        burst.active = 0;
        burst.age = 0;
    }
}

void CBoard::AddBurst(float x, float y, float z)
{
    for (AppleBurst& burst : m_bursts) {
        if (burst.active == 0) {
            burst.age = 0;
            burst.active = 1;
            burst.x = x;
            burst.y = y;
            burst.z = z;
            return;
        }
    }
}

Box3 CBoard::CellBox(int r, int c)
{
    return Box3{float(r - 7), float(c - 7), 0.0f, float(r - 6), float(c - 6), 1.0f};
}

// Apart on an axis unless the half extents together exceed the distance of
// the centres; touching boxes are apart.
static bool AxisOverlaps(float minA, float maxA, float minB, float maxB)
{
    double centreA = ((double)minA + maxA) * 0.5;
    double halfA = ((double)maxA - minA) * 0.5;
    double centreB = ((double)minB + maxB) * 0.5;
    double halfB = ((double)maxB - minB) * 0.5;
    return halfA + halfB > std::fabs(centreA - centreB);
}

bool BoxesOverlap(const Box3& a, const Box3& b)
{
    return AxisOverlaps(a.minX, a.maxX, b.minX, b.maxX)
        && AxisOverlaps(a.minY, a.maxY, b.minY, b.maxY)
        && AxisOverlaps(a.minZ, a.maxZ, b.minZ, b.maxZ);
}
