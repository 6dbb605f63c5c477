// The name entry at game over, run headless: the dialog is answered by typed
// text and Enter, or by Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glimmaze/game/game.h"
#include "glimmaze/scores/score_table.h"
#include "platform/headless/headless.h"
#include "scores_folder.h"

namespace {

// Each test gives a new CGame a known table, sets m_score, queues an answer and only then calls
// EnterBestScore, because the headless dialog takes its text from that queue. The results are read
// back from m_best.
class EnterBestScore : public ScoresFolderTest {
protected:
    void SetUp() override
    {
        ScoresFolderTest::SetUp();
        platform::EnableHeadless(640, 480);
    }
    // Needs at least SCORE_ENTRY_COUNT scores, as the index is unchecked. The names P0 to P4 show
    // afterwards which old entry ended up where.
    void Fill(CGame& game, const std::vector<int>& scores)
    {
        for (int i = 0; i < SCORE_ENTRY_COUNT; ++i)
            game.m_best.Store(i, "P" + std::to_string(i), scores[i]);
    }
};

TEST_F(EnterBestScore, StoresTheAnswerInTheEarnedPlace)
{
    // typed is UTF-8, while stored holds one byte per letter: C3 B6 becomes F6. The literal before
    // "b" is split because b is a hex digit and would otherwise join the \x92 escape.
    const struct {
        const char* name;
        std::string typed;
        bool cancel;
        std::string stored;
    } cases[] = {
        {"name and Enter", "Zoe", false, "Zoe"},
        {"Escape at once", "", true, "SuperHero"},
        {"a name, then Escape", "Zoe", true, "SuperHero"},
        {"Enter on an empty field", "", false, "SuperHero"},
        {"blanks only are kept", "   ", false, "   "},
        {"no trimming", " Al ", false, " Al "},
        {"UTF-8 letters type their Windows-1252 codes", "J\xC3\xB6rg \xE2\x82\xAC", false, "J\xF6rg \x80"},
        {"characters the code page lacks type nothing", "a\xE2\x86\x92" "b", false, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGame game;
        Fill(game, {100, 80, 60, 40, 20});
        game.m_score = 60;  // ties entry 2, beats entry 3
        platform::QueueDialogAnswer(c.typed, c.cancel);
        game.EnterBestScore();
        // The null marks the new entry's place: 60 goes below P2, P3 moves down to the last place,
        // and P4 with its 20 drops out.
        const char* names[] = {"P0", "P1", "P2", nullptr, "P3"};
        const int scores[] = {100, 80, 60, 60, 40};
        for (int i = 0; i < SCORE_ENTRY_COUNT; ++i) {
            EXPECT_EQ(game.m_best.m_entries[i].m_name, names[i] ? std::string(names[i]) : c.stored) << i;
            EXPECT_EQ(game.m_best.m_entries[i].m_score, scores[i]) << i;
        }
    }
}

TEST_F(EnterBestScore, TieAtTheTopGoesSecondAndTheLastEntryDrops)
{
    CGame game;
    Fill(game, {100, 80, 60, 40, 20});
    game.m_score = 100;
    platform::QueueDialogAnswer("Top", false);
    game.EnterBestScore();
    const std::string names[] = {"P0", "Top", "P1", "P2", "P3"};
    for (int i = 0; i < SCORE_ENTRY_COUNT; ++i)
        EXPECT_EQ(game.m_best.m_entries[i].m_name, names[i]);
    EXPECT_EQ(game.m_best.m_entries[1].m_score, 100);
}

TEST_F(EnterBestScore, NoPlaceMeansNoDialog)
{
    CGame game;
    Fill(game, {100, 80, 60, 40, 20});
    // Equal to the last score, so no entry is lower and no place is earned.
    game.m_score = 20;
    platform::QueueDialogAnswer("Unused", false);
    game.EnterBestScore();
    EXPECT_EQ(game.m_best.m_entries[4].m_name, "P4");
    EXPECT_EQ(game.m_best.m_entries[4].m_score, 20);

    // The queued answer is still waiting for the next dialog.
    game.m_score = 30;
    // Now 30 beats P4's 20. Finding "Unused" stored proves that the first call left the answer in
    // the queue.
    game.EnterBestScore();
    EXPECT_EQ(game.m_best.m_entries[4].m_name, "Unused");
    EXPECT_EQ(game.m_best.m_entries[4].m_score, 30);
}

TEST_F(EnterBestScore, LongNameIsCutToTheFilesLine)
{
    CGame game;
    game.m_score = 5;
    platform::QueueDialogAnswer(std::string(1500, 'n'), false);
    game.EnterBestScore();
    // The table was not filled, so 5 beats the default 0 at the top. A line holds 1023 bytes
    // before its line end; the TAB and the digit take two, leaving 1021 for the name.
    EXPECT_EQ(game.m_best.m_entries[0].m_name, std::string(1023 - 2, 'n'));
}

}  // namespace
