/*
 * Turns the board's cell codes into client-side vertex arrays of quads and draws ranges of them.
 * Update fills positions and drift coefficients, SetDrift turns the coefficients into texture
 * coordinates, Bind hands both arrays to OpenGL, and the draw methods then pick vertex ranges
 * recorded while building. After a rebuild the texture coordinates are all zero until SetDrift
 * runs, and Bind must be called again because the vectors may have moved.
 */
#include "glimmaze/world/board/board_geometry.h"

#include <cstddef>

#include "glimmaze/world/board/board.h"

namespace {

enum : unsigned char { PATTERN_WALL = 0, PATTERN_FLOOR = 1, PATTERN_NOTHING = 2 };

// Any code other than wall, empty or apple maps to PATTERN_NOTHING, for which Update adds no quad.
unsigned char PatternOf(unsigned char cell)
{
    if (cell == CELL_WALL)
        return PATTERN_WALL;
    return cell == CELL_EMPTY || cell == CELL_APPLE ? PATTERN_FLOOR : PATTERN_NOTHING;
}

}  // namespace

void CBoardGeometry::Update(const unsigned char* cells)
{
    std::vector<unsigned char> pattern(BOARD_CELLS);
    for (int i = 0; i < BOARD_CELLS; i++)
        pattern[i] = PatternOf(cells[i]);
    // Before the first build m_pattern is empty, so the sizes differ and the arrays get built.
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    m_positions.clear();
    m_drifting.clear();
    m_walls.clear();
    for (int r = BOARD_SIZE - 1; r >= 0; r--) {
        for (int c = BOARD_SIZE - 1; c >= 0; c--) {
            if (m_pattern[r * BOARD_SIZE + c] == PATTERN_WALL)
                AddWall(r, c);
        }
    }
    // Walls fill the front of the arrays with 20 vertices each (five quads), so with 3 walls the
    // floor starts at vertex 60.
    m_floorFirst = (int)m_drifting.size();
    for (int r = 0; r < BOARD_SIZE; r++) {
        for (int c = 0; c < BOARD_SIZE; c++) {
            if (m_pattern[r * BOARD_SIZE + c] == PATTERN_FLOOR)
                AddFloorTile(r, c);
        }
    }
    m_floorCount = (int)m_drifting.size() - m_floorFirst;
    m_texCoords.assign(m_drifting.size() * 2, 0.0f);
}

// Positions and drift entries grow together, so m_drifting.size() is also the index of the next
// vertex; the recorded ranges rely on this.
void CBoardGeometry::AddQuad(const float corners[4][3], const Drifting coords[4])
{
    for (int k = 0; k < 4; k++) {
        m_positions.insert(m_positions.end(), corners[k], corners[k] + 3);
        m_drifting.push_back(coords[k]);
    }
}

// The faces and their texture coordinates as the board's drawing gives them,
// in the reverse of its order: the top, then the sides y = y1, x = x0,
// x = x1, y = y0 (each face's corners in the drawing's own order).
void CBoardGeometry::AddWall(int r, int c)
{
    // Rows run along x and columns along y, one unit per cell: r = 7, c = 0 spans x 0..1 and y
    // -7..-6.
    const float x0 = float(r - 7), x1 = float(r - 6), y0 = float(c - 7), y1 = float(c - 6);
    const float e[3] = {x0, y0, 1}, f[3] = {x1, y0, 1}, g[3] = {x1, y1, 1}, h[3] = {x0, y1, 1};
    const float a[3] = {x0, y0, 0}, b[3] = {x1, y0, 0}, cc[3] = {x1, y1, 0}, d[3] = {x0, y1, 0};
    WallRange range;
    range.r = r;
    range.c = c;
    range.topFirst = (int)m_drifting.size();
    {
        const float quad[4][3] = {{e[0], e[1], e[2]}, {f[0], f[1], f[2]}, {g[0], g[1], g[2]}, {h[0], h[1], h[2]}};
        // Both steps are 0, so the top's texture stays still while the sides drift.
        const Drifting st[4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {0, 0, 1, 0}};
        AddQuad(quad, st);
    }
    range.sidesFirst = (int)m_drifting.size();
    {
        const float quad[4][3] = {{g[0], g[1], g[2]}, {h[0], h[1], h[2]}, {d[0], d[1], d[2]}, {cc[0], cc[1], cc[2]}};
        const Drifting st[4] = {{0, 1, 0, -1}, {1, 1, 0, -1}, {1, 1, 1, -1}, {0, 1, 1, -1}};
        AddQuad(quad, st);
    }
    {
        const float quad[4][3] = {{e[0], e[1], e[2]}, {h[0], h[1], h[2]}, {d[0], d[1], d[2]}, {a[0], a[1], a[2]}};
        const Drifting st[4] = {{0, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}, {0, 1, 1, 1}};
        AddQuad(quad, st);
    }
    {
        const float quad[4][3] = {{f[0], f[1], f[2]}, {g[0], g[1], g[2]}, {cc[0], cc[1], cc[2]}, {b[0], b[1], b[2]}};
        const Drifting st[4] = {{0, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {0, 1, 1, 0}};
        AddQuad(quad, st);
    }
    {
        const float quad[4][3] = {{e[0], e[1], e[2]}, {f[0], f[1], f[2]}, {b[0], b[1], b[2]}, {a[0], a[1], a[2]}};
        const Drifting st[4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}};
        AddQuad(quad, st);
    }
    range.sidesCount = (int)m_drifting.size() - range.sidesFirst;
    m_walls.push_back(range);
}

void CBoardGeometry::AddFloorTile(int r, int c)
{
    const float x0 = float(r - 7), x1 = float(r - 6), y0 = float(c - 7), y1 = float(c - 6);
    const float quad[4][3] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const Drifting st[4] = {{0, -1, 0, -1}, {1, -1, 0, -1}, {1, -1, 1, -1}, {0, -1, 1, -1}};
    AddQuad(quad, st);
}

// For {1, 1, 0, -1} and w = 0.25 this gives s = 1.25 and t = -0.25. It writes in place without
// resizing, so pointers set by Bind stay valid.
void CBoardGeometry::SetDrift(double w)
{
    for (std::size_t i = 0; i < m_drifting.size(); i++) {
        const Drifting& d = m_drifting[i];
        m_texCoords[2 * i] = (float)(d.sBase + d.sStep * w);
        m_texCoords[2 * i + 1] = (float)(d.tBase + d.tStep * w);
    }
}

// GL_VERTEX_ARRAY is not enabled here, so the caller must have it on before drawing.
void CBoardGeometry::Bind() const
{
    glVertexPointer(3, GL_FLOAT, 0, m_positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, m_texCoords.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void CBoardGeometry::Unbind() const
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The box comes from CBoard::CellBox, which CEnemy::IsBlocked also tests against, not from the
// vertex array. The index is not checked and must lie in 0..WallCount() - 1.
void CBoardGeometry::WallBox(int i, Vec3* lo, Vec3* hi) const
{
    const Box3 cell = CBoard::CellBox(m_walls[i].r, m_walls[i].c);
    *lo = {cell.minX, cell.minY, cell.minZ};
    *hi = {cell.maxX, cell.maxY, cell.maxZ};
}

void CBoardGeometry::DrawWallSides(int i) const
{
    glDrawArrays(GL_QUADS, m_walls[i].sidesFirst, m_walls[i].sidesCount);
}

void CBoardGeometry::DrawWallTop(int i) const
{
    glDrawArrays(GL_QUADS, m_walls[i].topFirst, 4);
}

void CBoardGeometry::DrawFloor() const
{
    for (int first = m_floorFirst; first < m_floorFirst + m_floorCount; first += 4)
        glDrawArrays(GL_QUADS, first, 4);
}
