#include "glimmaze/world/board/board.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "glimmaze/game/game_random.h"

float g_boardSpin = 0.0f;

static const int BURST_LAST_AGE = 20;

CBoard::CBoard()
    : m_cells{}, m_level(0), m_texBoard(0), m_texWood(0), m_texTop(0), m_texLandscape(0),
      m_applesLeft(0), m_bursts{}, m_shownBursts{}, m_jitter{}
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

// The spin, then the bursts (each shown at its age, then aged; a burst is
// freed after age 20), then the apples' jitter.
void CBoard::Step()
{
    g_boardSpin += 10.0f;
    std::copy(m_bursts, m_bursts + BURST_COUNT, m_shownBursts);
    for (AppleBurst& burst : m_bursts) {
        if (!burst.active)
            continue;
        burst.age++;
        if (burst.age > BURST_LAST_AGE) {
            burst.age = 0;
            burst.active = 0;
        }
    }
    for (int cell = 0; cell < BOARD_CELLS; cell++)
        m_jitter[cell] = m_cells[cell] == CELL_APPLE ? GameRandom() : 0;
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
