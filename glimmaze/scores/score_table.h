#pragma once
// The five best results, best first, and the scores file "scores.dat".
#include <string>
#include <vector>

enum { SCORE_ENTRY_COUNT = 5 };

// Name bytes are Windows-1252, as the scores file holds them.
struct ScoreEntry {
    std::string m_name;
    int m_score = 0;
};

class CScoreTable {
public:
    CScoreTable();
    virtual ~CScoreTable();

    void Reset();
    // Reads the table from the scores file, first choosing where that lives
    // (ChooseScoresFile) and clearing leftovers of killed saves beside it.
    void Load();
    // Writes the scores file atomically (a new file renamed over the old).
    // After a Load, under the scores file's lock, it first reads the file
    // again and ranks into the table the entries that other games wrote
    // there since (entries that were on disk at the Load are this table's
    // own, kept or cleared as the table has them, and entries that left the
    // file since, cleared by another game, leave the table too); the table
    // then holds what was written. A lone game writes its table as it is.
    void Save();
    int FindPlace(int score) const;   // index 0..4, or -1 when no entry is lower
    void InsertAt(int index);
    void Store(int index, const std::string& name, int score);

    ScoreEntry m_entries[SCORE_ENTRY_COUNT];

    // The scores file: "scores.dat" in the game folder, or the user's copy
    // when the game folder's cannot be written (chosen by Load).
    std::string m_fileName;

private:
    // The file whose table is the one on disk: m_fileName, or the game
    // folder's until the user's copy exists.
    std::string TableFile() const;
    // Brings into the table what other games changed in the file since this
    // table last read or wrote it.
    void TakeOthersChanges();

    // The entries on disk as this table last read or wrote them; empty
    // until a Load (a table never loaded writes itself as it is).
    std::vector<ScoreEntry> m_onDisk;
};
