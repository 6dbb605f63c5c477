#pragma once
// The five best results, best first, and the scores file "scores.dat".
#include <string>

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
    void Save() const;
    int FindPlace(int score) const;   // index 0..4, or -1 when no entry is lower
    void InsertAt(int index);
    void Store(int index, const std::string& name, int score);

    ScoreEntry m_entries[SCORE_ENTRY_COUNT];

    // The scores file: "scores.dat" in the game folder, or the user's copy
    // when the game folder's cannot be written (chosen by Load).
    std::string m_fileName;
};
