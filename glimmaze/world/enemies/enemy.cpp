#include "glimmaze/world/enemies/enemy.h"

#include "glimmaze/data/mesh.h"
#include "glimmaze/game/game.h"
#include "glimmaze/game/game_random.h"
#include "glimmaze/world/board/board.h"

namespace {

const double ENEMY_STEP = 0.15;         // advance per frame, as the hero's step
const double ENEMY_HALF_EXTENT = 0.25;  // the enemy's box, on every axis
const double TURN_PROBE_STEP = 0.075;   // how far ahead an optional turn looks
const int TURN_CHANCE_PERCENT = 5;
const double QUARTER_TURN = 1.5707963705062866;  // pi / 2 rounded to float

// 0, 1, 2 or 3 with equal chance: trunc(n / 32768 * 4) of a fresh number.
int DrawQuarterTurns()
{
    return GameRandom() >> 13;
}

// 0..99: trunc(n / 32768 * 100) of a fresh number.
int DrawPercent()
{
    return (int)(GameRandom() / 32768.0 * 100.0);
}

Vec3 Direction(const Matrix4& heading)
{
    return Vec3{heading[0], heading[1], heading[2]};
}

}  // namespace

CEnemy::CEnemy() : m_pos{0.0f, 0.0f, 0.5f}, m_board(nullptr), m_game(nullptr), m_texture(0)
{
    Matrix4Identity(m_heading);
}

CEnemy::~CEnemy() = default;

int CEnemy::Reset()
{
    Matrix4Identity(m_heading);
    m_pos = Vec3{0.0f, 0.0f, 0.5f};
    return 1;
}

// Blocked when the box p +- 0.25 (p = m_pos + v) overlaps the block of any wall
// cell; cells are scanned row by row and the first overlap answers.
bool CEnemy::IsBlocked(const Vec3& v) const
{
    Vec3 p;
    Vec3Add(p, m_pos, v);
    const Box3 box = {(float)(p.x - ENEMY_HALF_EXTENT), (float)(p.y - ENEMY_HALF_EXTENT),
                      (float)(p.z - ENEMY_HALF_EXTENT), (float)(p.x + ENEMY_HALF_EXTENT),
                      (float)(p.y + ENEMY_HALF_EXTENT), (float)(p.z + ENEMY_HALF_EXTENT)};
    for (int r = 0; r < BOARD_SIZE; r++) {
        for (int c = 0; c < BOARD_SIZE; c++) {
            if (m_board->m_cells[r * BOARD_SIZE + c] == CELL_WALL && BoxesOverlap(CBoard::CellBox(r, c), box))
                return true;
        }
    }
    return false;
}

// One frame: move ahead or, when blocked, turn on the spot by k quarter turns
// (k = 0 keeps facing the wall); then, 5 times in 100, try a random turn that
// is kept only when the way it opens is free 0.075 ahead. Draws one to three
// numbers from GameRandom, in that order.
void CEnemy::Step()
{
    Vec3 v;
    Vec3ScaleTo(v, Direction(m_heading), ENEMY_STEP);
    if (IsBlocked(v)) {
        int k = DrawQuarterTurns();
        Matrix4TurnZ(m_heading, k * QUARTER_TURN);
    } else {
        Vec3Add(m_pos, m_pos, v);
    }

    if (DrawPercent() >= TURN_CHANCE_PERCENT)
        return;

    int k2 = DrawQuarterTurns();
    Matrix4 candidate = m_heading;
    Matrix4TurnZ(candidate, k2 * QUARTER_TURN);
    Vec3 w;
    Vec3ScaleTo(w, Direction(candidate), TURN_PROBE_STEP);
    if (!IsBlocked(w))
        m_heading = candidate;
}

// Draws the enemy mesh at m_pos, turned by m_heading, with the shared texture.
// An enemy the game finds off the screen changes no OpenGL state at all.
// Leaves GL_TEXTURE_2D disabled and the texture bound.
void CEnemy::Draw() const
{
    if (!m_game->IsOnScreen(m_pos))
        return;

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);

    glPushMatrix();
    glTranslatef(m_pos.x, m_pos.y, m_pos.z);
    glMultMatrixf(m_heading.m);

    const MeshVertex* vertices = g_enemyMesh.vertices;
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(MeshVertex), vertices);
    glTexCoordPointer(2, GL_FLOAT, sizeof(MeshVertex), &vertices->u);
    glDrawElements(GL_TRIANGLES, ENEMY_TRIANGLE_COUNT * 3, GL_UNSIGNED_INT, g_enemyMesh.triangles);

    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}
