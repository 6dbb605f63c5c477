#pragma once
// The simulator's autopilot, a test aid for long runs: from the game's state
// alone it chooses the keys to hold for the next tick, so that a script can
// play for an hour through game overs and layouts without a line per key.
// Deterministic: the same state gives the same keys.
#include "glimmaze/game/game.h"

struct AutopilotChoice {
    unsigned held = 0;    // KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_JUMP bits to hold
    bool pressSpace = false;  // a title or game-over screen: Space to go on
};

class CAutopilot {
public:
    // Walks the shortest way through the maze to the nearest apple, steering
    // around cells with an enemy on them, and jumps when an enemy comes close
    // ahead or when a step has not moved the hero for a while.
    AutopilotChoice Choose(const CGame& game);

private:
    float m_lastX = 0, m_lastY = 0;
    int m_stuckTicks = 0;
};
