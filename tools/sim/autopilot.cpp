#include "autopilot.h"

#include <cmath>
#include <deque>

#include "glimmaze/app/glimmaze_dlg.h"
#include "glimmaze/world/enemies/enemy.h"

namespace {

const double PI = 3.14159265358979323846;
const double AIM_TOLERANCE = 0.07;  // radians: about half a turn step, so no see-saw
const double WALK_TOLERANCE = 0.5;  // radians off the aim at most while walking
const double OFF_LINE = 0.2;        // off the line between cell centres: back to the centre first
const double ENEMY_NEAR = 0.9;      // any enemy this close: jump
const double ENEMY_AHEAD = 1.4;     // an enemy this close in front: jump
const int STUCK_TICKS = 30;         // walking without moving this long: jump

int CellOf(float v)
{
    int i = (int)std::floor(v + 7.0f);
    return i < 0 ? 0 : i >= BOARD_SIZE ? BOARD_SIZE - 1 : i;
}

double Centre(int i)
{
    return i - 6.5;
}

// The path's first step from cell `from` toward the nearest apple, by a
// breadth-first search over the cells passable says; -1 when no apple is
// reachable, `from` itself when the hero stands on one.
int FirstStep(const CBoard& board, int from, const bool* passable)
{
    int parent[BOARD_CELLS];
    for (int& p : parent)
        p = -2;
    std::deque<int> queue{from};
    parent[from] = -1;
    while (!queue.empty()) {
        const int cell = queue.front();
        queue.pop_front();
        if (board.m_cells[cell] == CELL_APPLE) {
            int step = cell;
            while (parent[step] >= 0 && parent[step] != from)
                step = parent[step];
            return step;
        }
        const int r = cell / BOARD_SIZE, c = cell % BOARD_SIZE;
        const int next[4][2] = {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] >= BOARD_SIZE || n[1] < 0 || n[1] >= BOARD_SIZE)
                continue;
            const int id = n[0] * BOARD_SIZE + n[1];
            if (parent[id] == -2 && passable[id]) {
                parent[id] = cell;
                queue.push_back(id);
            }
        }
    }
    return -1;
}

double Wrap(double a)
{
    while (a > PI)
        a -= 2 * PI;
    while (a <= -PI)
        a += 2 * PI;
    return a;
}

}  // namespace

AutopilotChoice CAutopilot::Choose(const CGame& game)
{
    AutopilotChoice choice;
    if (game.m_showSplash) {
        choice.pressSpace = true;
        return choice;
    }
    const CHero& hero = game.m_hero;
    const CBoard& board = game.m_board;
    const bool onTop = hero.m_pos.z > 1.0f && !hero.m_jumping;
    const int r = CellOf(hero.m_pos.x), c = CellOf(hero.m_pos.y);
    const int here = r * BOARD_SIZE + c;

    // Cells free of walls (walls too while walking on them), then also free of enemies.
    bool open[BOARD_CELLS], safe[BOARD_CELLS];
    for (int i = 0; i < BOARD_CELLS; i++)
        open[i] = safe[i] = board.m_cells[i] != CELL_WALL || onTop;
    for (const CEnemy* e : game.m_enemies.m_list)
        safe[CellOf(e->m_pos.x) * BOARD_SIZE + CellOf(e->m_pos.y)] = false;
    safe[here] = true;
    int step = FirstStep(board, here, safe);
    if (step < 0)
        step = FirstStep(board, here, open);
    if (step < 0)
        step = here;

    // Aim at the next cell's centre, or at this cell's when off the line to it.
    const int sr = step / BOARD_SIZE, sc = step % BOARD_SIZE;
    double tx = Centre(sr), ty = Centre(sc);
    if ((sr != r && std::fabs(hero.m_pos.y - Centre(c)) > OFF_LINE) ||
        (sc != c && std::fabs(hero.m_pos.x - Centre(r)) > OFF_LINE)) {
        tx = Centre(r);
        ty = Centre(c);
    }
    const double facing = std::atan2(hero.m_heading[1], hero.m_heading[0]);
    const double off = Wrap(std::atan2(ty - hero.m_pos.y, tx - hero.m_pos.x) - facing);
    if (off > AIM_TOLERANCE)
        choice.held |= KEY_LEFT;
    else if (off < -AIM_TOLERANCE)
        choice.held |= KEY_RIGHT;
    if (std::fabs(off) < WALK_TOLERANCE)
        choice.held |= KEY_UP;

    // Over an enemy coming close.
    for (const CEnemy* e : game.m_enemies.m_list) {
        const double dx = e->m_pos.x - hero.m_pos.x, dy = e->m_pos.y - hero.m_pos.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        const bool ahead = dx * hero.m_heading[0] + dy * hero.m_heading[1] > 0;
        if (d < ENEMY_NEAR || (ahead && d < ENEMY_AHEAD))
            choice.held |= KEY_JUMP;
    }
    // Walking into a wall corner: over it.
    const bool moved = std::fabs(hero.m_pos.x - m_lastX) + std::fabs(hero.m_pos.y - m_lastY) > 0.01f;
    m_lastX = hero.m_pos.x;
    m_lastY = hero.m_pos.y;
    m_stuckTicks = (choice.held & KEY_UP) && !moved ? m_stuckTicks + 1 : 0;
    if (m_stuckTicks > STUCK_TICKS) {
        choice.held |= KEY_JUMP;
        m_stuckTicks = 0;
    }
    return choice;
}
