#pragma once
// A recorded game ("Glimmaze --record FILE"): a header of comment lines, then
// the inputs and frames in the simulator's script language (sim_script.h).
//
//   # Glimmaze replay
//   # format 1
//   # game 1.4.0
//   # size 1024x768
//   # date 2026-12-17T21:09:48Z
//   # best 1200 Anna            (five lines: the best-scores table at the start)
//   tick 41
//   down UP
//   ...
//
// The file is written as the game goes, so a game that was killed leaves a
// last line cut short: a reader takes the whole lines only.
#include <string>

#include "glimmaze/scores/score_table.h"

enum { REPLAY_FORMAT = 1 };
extern const char* const REPLAY_MAGIC;  // the first line, "# Glimmaze replay"

struct ReplayHeader {
    int format = 0;
    std::string game;     // the recording game's version
    int width = 0;        // its window's client size in pixels
    int height = 0;
    std::string date;     // UTC, ISO 8601
    bool bestGiven = false;
    ScoreEntry best[SCORE_ENTRY_COUNT];  // names Windows-1252
};

// The header's text, each line ended by "\n".
std::string ReplayHeaderText(const ReplayHeader& header);

// True when source starts with the magic line.
bool IsReplay(const std::string& source);

// A replay's header (the comment lines at its top) from its whole lines;
// false with a one-line reason in error when a line is missing or malformed
// (a format line that names another format is read: the caller compares it
// with REPLAY_FORMAT). A header cut short, with nothing after it, is one of
// this format, its size 0 x 0 when the size line is missing.
bool ReadReplayHeader(const std::string& source, ReplayHeader& header, std::string& error);

// The source up to the end of its last whole line (a killed game's last
// line, cut short, goes).
std::string WholeLines(const std::string& source);

// Checks a replay for this program: its header, its format (another format:
// "FILE is a replay of format N; this version replays format 1"). warning
// says when it was recorded by another version of the game.
bool CheckReplay(const std::string& path, const std::string& source, ReplayHeader& header, std::string& error,
                 std::string& warning);
