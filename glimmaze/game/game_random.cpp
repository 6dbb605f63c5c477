/*
 * Steps one shared state; restoring a saved state replays its draws.
 */
#include "glimmaze/game/game_random.h"

static uint32_t s_state = 1;

int GameRandom()
{
    s_state = s_state * 214013u + 2531011u;
    // From state 1, 2745024 gives 41.
    return (int)((s_state >> 16) & 0x7FFF);
}

uint32_t GameRandomState()
{
    return s_state;
}

void SetGameRandomState(uint32_t state)
{
    s_state = state;
}
