// The collision-tested step: wall stops and slides, eating, level clear.
#include <cmath>

#include "glimmaze/game/game.h"
#include "glimmaze/world/board/board.h"
#include "glimmaze/world/hero/hero.h"

int g_slideRetry = 0;

namespace {

const double SLIDE_STEP = 0.1;
const int APPLE_SCORE = 5;
const int LIFE_SCORE = 500;

Box3 BoxAround(const Vec3& p, double hx, double hy, double hz)
{
    return Box3{(float)(p.x - hx), (float)(p.y - hy), (float)(p.z - hz),
                (float)(p.x + hx), (float)(p.y + hy), (float)(p.z + hz)};
}

Box3 AppleBox(int r, int c)
{
    return Box3{(float)(r - 6.5 - 0.01), (float)(c - 6.5 - 0.01), 0.049f,
                (float)(r - 6.5 + 0.01), (float)(c - 6.5 + 0.01), 0.51f};
}

}  // namespace

// Scans the cells row-major: apples under the eating box are eaten, and the
// first wall block under the body box ends the scan with a slide (or with a
// zero step when a slide was already tried). The board may change to the
// next layout in the middle of the scan; the boxes stay those of the old p.
Vec3 CHero::TryMove(const Vec3& step)
{
    Vec3 p;
    Vec3Add(p, m_pos, step);
    const Box3 eating = BoxAround(p, 0.25, 0.25, 0.25);
    const Box3 body = BoxAround(p, 0.25, 0.25, 0.5);
    for (int r = 0; r < BOARD_SIZE; r++) {
        for (int c = 0; c < BOARD_SIZE; c++) {
            const int cell = r * BOARD_SIZE + c;
            if (m_board->m_cells[cell] == CELL_APPLE && BoxesOverlap(AppleBox(r, c), eating))
                EatApple(r, c);
            if (m_board->m_cells[cell] == CELL_WALL && BoxesOverlap(CBoard::CellBox(r, c), body)) {
                if (g_slideRetry) {
                    g_slideRetry = 0;
                    return Vec3{0.0f, 0.0f, 0.0f};
                }
                g_slideRetry = 1;
                return TryMove(SlideAlong(r, c, step));
            }
        }
    }
    return step;
}

// The slide past the wall block of cell (r, c): along y when the block lies
// mainly ahead in x, along x otherwise; toward the step's sign, negative for 0.
Vec3 CHero::SlideAlong(int r, int c, const Vec3& step) const
{
    const double dx = std::fabs((r - 6.5) - m_pos.x);
    const double dy = std::fabs((c - 6.5) - m_pos.y);
    if (dy < dx) {
        const double s = step.y > 0 ? SLIDE_STEP : -SLIDE_STEP;
        return Vec3{0.0f, (float)s, step.z};
    }
    const double s = step.x > 0 ? SLIDE_STEP : -SLIDE_STEP;
    return Vec3{(float)s, 0.0f, step.z};
}

void CHero::EatApple(int r, int c)
{
    m_game->PlaySoundEffect(SOUND_EAT);
    m_board->m_cells[r * BOARD_SIZE + c] = CELL_EMPTY;
    m_board->m_applesLeft--;
    m_game->m_score += APPLE_SCORE;
    if (m_game->m_score % LIFE_SCORE == 0)
        m_game->m_lives++;
    m_board->AddBurst((float)(r - 6.5), (float)(c - 6.5), 0.5f);
    if (m_board->m_applesLeft <= 0)
        ClearLevel();
}

// Next layout (after the last one, the first), a life, the banner, and
// everyone back at the start; the heading is kept.
void CHero::ClearLevel()
{
    m_board->m_level++;
    if (m_board->m_level > LEVEL_COUNT - 1)
        m_board->m_level = 0;
    m_game->m_lives++;
    m_game->m_showLevelBanner = 1;
    m_board->Reset();
    m_game->m_enemies.Reset();
    m_pos = Vec3{-5.5f, -5.5f, 0.5f};
}
