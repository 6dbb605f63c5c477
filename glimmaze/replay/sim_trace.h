#pragma once
#include <cstdio>

class CGame;

// Writes one JSON line with the game's state after tick number tick.
void WriteTraceLine(FILE* out, long tick, const CGame& game);
