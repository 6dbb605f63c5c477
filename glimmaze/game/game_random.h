#pragma once
#include <cstdint>

// The game's one pseudo-random source: state = state * 214013 + 2531011
// (mod 2^32), result = bits 16..30 of the new state, 0..32767. The state
// starts at 1 and is never seeded, so every run sees the same sequence.
int GameRandom();

// The generator's 32-bit state, for the simulator's trace and for tests.
uint32_t GameRandomState();
void SetGameRandomState(uint32_t state);
