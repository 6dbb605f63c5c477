#pragma once
// Settings of the best-scores table.

// The name of the five default entries.
#define SCORE_PLACEHOLDER_NAME "Nobody"

// The file beside the program that holds the table.
#define SCORE_FILE_NAME "scores.dat"

// The longest line of the scores file, line end not counted.
enum { SCORE_LINE_MAX = 1023 };
