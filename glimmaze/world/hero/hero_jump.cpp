// The jump, the clamp to the board and the ground height.
#include "glimmaze/world/board/board.h"
#include "glimmaze/world/hero/hero.h"

int g_jumpDir = 1;

namespace {

const float BOARD_MIN = -6.5f;  // centres of the border cells
const float BOARD_MAX = 7.5f;
const int JUMP_FRAMES_UP = 5;

float Clamp(float v)
{
    if (v <= BOARD_MIN)
        v = BOARD_MIN;
    if (v >= BOARD_MAX)
        v = BOARD_MAX;
    return v;
}

}  // namespace

void CHero::StartJump()
{
    if (m_jumping == 0) {
        m_jumping = 1;
        m_jumpCounter = JUMP_FRAMES_UP;
    }
}

// One drawn frame of vertical motion. True when a jump was under way as the
// frame began (the landing frame included).
bool CHero::UpdateJump()
{
    m_pos.x = Clamp(m_pos.x);
    m_pos.y = Clamp(m_pos.y);
    UpdateGround();
    if (m_jumping == 0) {
        m_pos.z = m_groundZ;
        return false;
    }
    m_pos.z = m_pos.z + (float)g_jumpDir * 0.2f;  // single precision on purpose
    if (m_jumpCounter < 0)
        g_jumpDir = -1;
    if (m_jumpCounter < -JUMP_FRAMES_UP) {
        m_jumping = 0;
        m_pos.z = m_groundZ;
        g_jumpDir = 1;
    }
    m_jumpCounter--;
    return true;
}

// A jumping hero over a wall block will land on it (1.5); a standing one
// keeps its height while over any wall block; clear of all blocks, 0.5.
void CHero::UpdateGround()
{
    const Box3 footprint = {(float)(m_pos.x - 0.25), (float)(m_pos.y - 0.25), 0.0f,
                            (float)(m_pos.x + 0.25), (float)(m_pos.y + 0.25), 1.0f};
    for (int r = 0; r < BOARD_SIZE; r++) {
        for (int c = 0; c < BOARD_SIZE; c++) {
            if (m_board->m_cells[r * BOARD_SIZE + c] != CELL_WALL)
                continue;
            if (BoxesOverlap(CBoard::CellBox(r, c), footprint)) {
                if (m_jumping)
                    m_groundZ = 1.5f;
                return;
            }
        }
    }
    m_groundZ = 0.5f;
}
