#include "glimmaze/scores/score_table.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "glimmaze/scores/score_file.h"
#include "glimmaze/scores/score_settings.h"
#include "platform/file/replace_file.h"
#include "platform/file/user_files.h"

namespace {

// The name as it may stand in a line with this score: cut at the first line
// break or zero byte, and short enough that "name<TAB>score" fits the line limit.
std::string LineName(const std::string& name, int score)
{
    char digits[16];
    const int scoreLength = snprintf(digits, sizeof digits, "%d", score);
    const size_t room = SCORE_LINE_MAX - 1 - scoreLength;
    size_t end = name.find_first_of(std::string("\r\n\0", 3));
    if (end == std::string::npos)
        end = name.size();
    return name.substr(0, std::min(end, room));
}

// One line of the file, the zero bytes standing for line ends already in place.
void ParseLine(const char* line, size_t length, ScoreEntry& entry)
{
    const char* tab = static_cast<const char*>(memchr(line, '\t', length));
    if (!tab)
        return;  // not a name-and-score line: the entry keeps its default
    entry.m_name.assign(line, tab - line);
    const std::string number(tab + 1, line + length);
    entry.m_score = atoi(number.c_str());
}

// The most of a scores file that is read: far more than five lines of at
// most 1023 characters, so that a huge or endless file costs nothing.
const long SCORE_FILE_READ_MAX = 64 * 1024;

// The whole file (its first SCORE_FILE_READ_MAX bytes), or nothing when it
// cannot be read.
std::vector<char> ReadWholeFile(const char* fileName)
{
    std::vector<char> buffer;
    FILE* file = fopen(fileName, "rb");
    if (!file)
        return buffer;
    // Read without asking the size first: ftell cannot tell the size of a
    // file over 2 GB where long has 32 bits (Windows).
    buffer.resize((size_t)SCORE_FILE_READ_MAX);
    buffer.resize(fread(buffer.data(), 1, buffer.size(), file));
    fclose(file);
    return buffer;
}

// The table held in a file's bytes: the lines read into entries that start
// as the defaults.
void ReadTable(const char* fileName, ScoreEntry (&entries)[SCORE_ENTRY_COUNT])
{
    std::vector<char> buffer = ReadWholeFile(fileName);
    if (buffer.empty())
        return;

    int lineCount = 0;
    size_t lineEnd = 1;
    for (char& c : buffer) {
        if (c == '\n') {
            c = 0;
            ++lineCount;
        } else if (c == '\r') {
            c = 0;
            lineEnd = 2;
        }
    }

    const size_t size = buffer.size();
    size_t start = 0;
    for (int i = 0; i < lineCount && i < SCORE_ENTRY_COUNT && start < size; ++i) {
        const char* line = buffer.data() + start;
        const size_t length = strnlen(line, size - start);
        ParseLine(line, length, entries[i]);
        start += length + lineEnd;
    }
}

bool SameEntry(const ScoreEntry& a, const ScoreEntry& b)
{
    return a.m_score == b.m_score && a.m_name == b.m_name;
}

}  // namespace

CScoreTable::CScoreTable() : m_fileName(SCORE_FILE_NAME)
{
    Reset();
}

CScoreTable::~CScoreTable() {}

void CScoreTable::Reset()
{
    for (ScoreEntry& entry : m_entries) {
        entry.m_name = SCORE_PLACEHOLDER_NAME;
        entry.m_score = 0;
    }
}

std::string CScoreTable::TableFile() const
{
    // The user's copy once a table was written there (a save's lock may
    // have made it empty before); until then the game folder's table.
    const bool own = m_fileName == SCORE_FILE_NAME || platform::FileSize(m_fileName) > 0;
    return own ? m_fileName : SCORE_FILE_NAME;
}

void CScoreTable::Load()
{
    Reset();
    m_fileName = ChooseScoresFile();
    RemoveStaleSaves(SCORE_FILE_NAME);
    if (m_fileName != SCORE_FILE_NAME)
        RemoveStaleSaves(m_fileName);
    ReadTable(TableFile().c_str(), m_entries);
    m_onDisk.assign(std::begin(m_entries), std::end(m_entries));
}

// Writes the whole table through the platform's file replacement: a failure
// at any point leaves the old file as it was, and an existing file that may
// not be written is left alone.
void CScoreTable::Save()
{
    const platform::FileLock lock(m_fileName);
    if (!m_onDisk.empty())
        TakeOthersChanges();

    std::string text;
    for (const ScoreEntry& entry : m_entries) {
        char score[16];
        snprintf(score, sizeof score, "%d", entry.m_score);
        text += LineName(entry.m_name, entry.m_score) + "\t" + score + "\r\n";
    }
    if (platform::ReplaceFileContents(m_fileName, text) && !m_onDisk.empty())
        m_onDisk.assign(std::begin(m_entries), std::end(m_entries));
}

void CScoreTable::TakeOthersChanges()
{
    CScoreTable disk;
    ReadTable(TableFile().c_str(), disk.m_entries);
    // Pair off the entries that are on disk as this table last met them;
    // the rest were removed (a cleared table) or added by other games.
    std::vector<ScoreEntry> gone = m_onDisk, added;
    for (const ScoreEntry& entry : disk.m_entries) {
        auto known = std::find_if(gone.begin(), gone.end(), [&](const ScoreEntry& e) { return SameEntry(e, entry); });
        if (known != gone.end())
            gone.erase(known);
        else
            added.push_back(entry);
    }
    for (const ScoreEntry& entry : gone) {
        auto held = std::find_if(std::begin(m_entries), std::end(m_entries),
                                 [&](const ScoreEntry& e) { return SameEntry(e, entry); });
        if (held == std::end(m_entries))
            continue;  // already gone here too
        std::move(held + 1, std::end(m_entries), held);
        m_entries[SCORE_ENTRY_COUNT - 1] = ScoreEntry{SCORE_PLACEHOLDER_NAME, 0};
    }
    for (const ScoreEntry& entry : added) {
        const int place = FindPlace(entry.m_score);
        InsertAt(place);
        Store(place, entry.m_name, entry.m_score);
    }
}

int CScoreTable::FindPlace(int score) const
{
    for (int i = 0; i < SCORE_ENTRY_COUNT; ++i) {
        if (m_entries[i].m_score < score)
            return i;
    }
    return -1;
}

void CScoreTable::InsertAt(int index)
{
    if (index < 0 || index >= SCORE_ENTRY_COUNT)
        return;
    for (int i = SCORE_ENTRY_COUNT - 1; i > index; --i)
        m_entries[i] = m_entries[i - 1];
}

void CScoreTable::Store(int index, const std::string& name, int score)
{
    if (index < 0 || index >= SCORE_ENTRY_COUNT)
        return;
    m_entries[index].m_name = LineName(name, score);
    m_entries[index].m_score = score;
}
