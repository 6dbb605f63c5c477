/*
 * Writes and reads the comment lines at the top of a recorded game and decides whether this
 * program can replay it. ReplayHeaderText and ReadReplayHeader mirror each other, so a key added
 * to one needs its branch in the other. CheckReplay runs the reader, which runs IsReplay first,
 * then compares the format and the game's version. WholeLines is a separate step for the caller,
 * to be taken before the source is read.
 */
#include "glimmaze/replay/replay_file.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "glimmaze_version.h"
#include "platform/app/codepage.h"

const char* const REPLAY_MAGIC = "# Glimmaze replay";

std::string ReplayHeaderText(const ReplayHeader& header)
{
    std::string text = std::string(REPLAY_MAGIC) + "\n";
    text += "# format " + std::to_string(header.format) + "\n";
    text += "# game " + header.game + "\n";
    text += "# size " + std::to_string(header.width) + "x" + std::to_string(header.height) + "\n";
    text += "# date " + header.date + "\n";
    if (header.bestGiven)
        for (const ScoreEntry& entry : header.best)
            text += "# best " + std::to_string(entry.m_score) + " " + platform::Cp1252ToUtf8(entry.m_name) + "\n";
    return text;
}

bool IsReplay(const std::string& source)
{
    const std::string magic = REPLAY_MAGIC;
    // The byte after the magic must end the line, so "# Glimmaze replays" is refused.
    return source.compare(0, magic.size(), magic) == 0 &&
           (source.size() == magic.size() || source[magic.size()] == '\n' || source[magic.size()] == '\r');
}

std::string WholeLines(const std::string& source)
{
    const size_t end = source.rfind('\n');
    return end == std::string::npos ? std::string() : source.substr(0, end + 1);
}

bool ReadReplayHeader(const std::string& source, ReplayHeader& header, std::string& error)
{
    header = ReplayHeader();
    if (!IsReplay(source)) {
        error = std::string("not a replay (its first line is not \"") + REPLAY_MAGIC + "\")";
        return false;
    }
    std::istringstream in(source);
    std::string line;
    std::getline(in, line);
    bool sized = false, body = false;
    int best = 0;
    while (std::getline(in, line)) {
        // An empty line ends the header too; what follows is not looked at.
        if (line.empty() || line[0] != '#') {
            body = true;
            break;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The width 15 leaves room for the closing zero. %n is not counted in sscanf's result, so
        // 1 means a key was found; for "# size 1024x768" n is 7 and the value starts at 1024.
        char word[16] = {};
        int n = 0;
        if (std::sscanf(line.c_str(), "# %15s %n", word, &n) != 1)
            continue;
        const std::string key = word, value = line.substr((size_t)n);
        if (key == "format") {
            char* end = nullptr;
            const long f = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != 0 || f < 0 || f > 1000000) {
                error = "the replay's format line is malformed: " + line;
                return false;
            }
            header.format = (int)f;
        } else if (key == "game") {
            header.game = value;
        } else if (key == "size") {
            int w = 0, h = 0;
            char extra = 0;
            // The %c matches only when something trails the height: 1024x768 gives 2, while
            // 1024x768a gives 3 and is refused.
            if (std::sscanf(value.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 1 || h < 1 || w > 8192 ||
                h > 8192) {
                error = "the replay's size line is malformed: " + line;
                return false;
            }
            header.width = w;
            header.height = h;
            sized = true;
        } else if (key == "date") {
            header.date = value;
        } else if (key == "best" && best < SCORE_ENTRY_COUNT) {
            char* end = nullptr;
            const long score = std::strtol(value.c_str(), &end, 10);
            // "1200 Anna" stops at the blank and the name starts one past it; a score alone gives
            // an empty name.
            if (end == value.c_str() || score < 0 || score > 100000000 || (*end != ' ' && *end != 0) ||
                !platform::IsUtf8(value)) {
                error = "the replay's best line is malformed: " + line;
                return false;
            }
            header.best[best].m_score = (int)score;
            header.best[best].m_name = platform::Utf8ToCp1252(*end ? end + 1 : end);
            best++;
        }
    }
    // A header cut short (a game killed as it started) is a replay of nothing.
    if (header.format == 0 && !body)
        header.format = REPLAY_FORMAT;
    if (header.format == 0) {
        error = "the replay has no format line";
        return false;
    }
    // Another format passes without a size, so that CheckReplay can name it in its own message.
    if (header.format == REPLAY_FORMAT && !sized && body) {
        error = "the replay has no size line";
        return false;
    }
    // A table with fewer lines than the array holds counts as not given, though the entries read
    // stay in best.
    header.bestGiven = best == SCORE_ENTRY_COUNT;
    return true;
}

bool CheckReplay(const std::string& path, const std::string& source, ReplayHeader& header, std::string& error,
                 std::string& warning)
{
    if (!ReadReplayHeader(source, header, error)) {
        error = path + ": " + error;
        return false;
    }
    if (header.format != REPLAY_FORMAT) {
        error = path + " is a replay of format " + std::to_string(header.format) + "; this version replays format " +
                std::to_string(REPLAY_FORMAT);
        return false;
    }
    // Another version is no failure: the result stays true, and warning is left untouched when the
    // versions match.
    if (header.game != GLZ_VERSION)
        warning = path + " was recorded by Glimmaze " + header.game + "; this is " + GLZ_VERSION +
                  ": the replay may go otherwise";
    return true;
}
