// The best-scores table and its file "scores.dat", read and written in a
// temporary folder.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <climits>
#include <string>
#include <vector>

#include "glimmaze/scores/score_settings.h"
#include "glimmaze/scores/score_table.h"
#include "scores_folder.h"

namespace {

struct Expected {
    const char* name;  // null: the default entry (placeholder name, score 0)
    int score;
};

const Expected DEFAULT = {nullptr, 0};

void ExpectTable(const CScoreTable& table, const std::vector<Expected>& want)
{
    for (int i = 0; i < SCORE_ENTRY_COUNT; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        const Expected& e = want[i];
        EXPECT_EQ(table.m_entries[i].m_name, e.name ? e.name : SCORE_PLACEHOLDER_NAME);
        EXPECT_EQ(table.m_entries[i].m_score, e.name ? e.score : 0);
    }
}

void Fill(CScoreTable& table, const std::vector<int>& scores)
{
    for (int i = 0; i < SCORE_ENTRY_COUNT; ++i)
        table.Store(i, "P" + std::to_string(i), scores[i]);
}

class ScoreFile : public ScoresFolderTest {};

TEST_F(ScoreFile, ReadsEveryKindOfFileWithinItsBytes)
{
    const std::string five = "Ann\t50\r\nBob\t40\r\nCy\t30\r\nDee\t20\r\nEd\t10\r\n";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Expected> want;
    } cases[] = {
        {"as the game writes it", five, {{"Ann", 50}, {"Bob", 40}, {"Cy", 30}, {"Dee", 20}, {"Ed", 10}}},
        {"line feeds only", "Ann\t50\nBob\t40\nCy\t30\nDee\t20\nEd\t10\n", {{"Ann", 50}, {"Bob", 40}, {"Cy", 30}, {"Dee", 20}, {"Ed", 10}}},
        {"seven lines", five + "Fay\t5\r\nGus\t1\r\n", {{"Ann", 50}, {"Bob", 40}, {"Cy", 30}, {"Dee", 20}, {"Ed", 10}}},
        {"last line without line feed", "A\t5\nB\t4\nC\t3\nD\t2\nE\t1", {{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, DEFAULT}},
        {"out of order stays so", "A\t10\nB\t50\nC\t30\nD\t0\nE\t70\n", {{"A", 10}, {"B", 50}, {"C", 30}, {"D", 0}, {"E", 70}}},
        {"name with spaces", "Ann Lee  \t7\nB\t1\nC\t1\nD\t1\nE\t1\n", {{"Ann Lee  ", 7}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}}},
        {"name holding a TAB", "Ann\tLee\t40\n\t8\n", {{"Ann", 0}, {"", 8}, DEFAULT, DEFAULT, DEFAULT}},
        {"Windows-1252 letters", "J\xF6rg \xC9mile\t12\r\n", {{"J\xF6rg \xC9mile", 12}, DEFAULT, DEFAULT, DEFAULT, DEFAULT}},
        {"score as atoi reads it", "a\t  -12abc\nb\t+7\nc\tabc\nd\t\ne\t2147483647\n", {{"a", -12}, {"b", 7}, {"c", 0}, {"d", 0}, {"e", INT_MAX}}},
        {"fewer than five lines", "A\t5\nB\t4\n", {{"A", 5}, {"B", 4}, DEFAULT, DEFAULT, DEFAULT}},
        {"line without TAB", "A\t5\nBob 4\nC\t3\n", {{"A", 5}, DEFAULT, {"C", 3}, DEFAULT, DEFAULT}},
        {"no line feed at all", "A\t5\rB\t4\r", {DEFAULT, DEFAULT, DEFAULT, DEFAULT, DEFAULT}},
        {"empty file", "", {DEFAULT, DEFAULT, DEFAULT, DEFAULT, DEFAULT}},
        {"mixed line ends", "A\t1\r\nB\t2\nC\t3\n", {{"A", 1}, {"B", 2}, {"", 3}, DEFAULT, DEFAULT}},
        {"line starts run past the end", "\n\n\n\n\n\r", {DEFAULT, DEFAULT, DEFAULT, DEFAULT, DEFAULT}},
        {"last line reaches the last byte", "\r\n\n\nAB\t93", {DEFAULT, DEFAULT, {"AB", 93}, DEFAULT, DEFAULT}},
        {"file ends right after a TAB", "\r\n\n\nAB\t", {DEFAULT, DEFAULT, {"AB", 0}, DEFAULT, DEFAULT}},
        {"zero bytes inside", std::string("A\t1\0junk\nB\t2\nC\t3\n", 17), {{"A", 1}, DEFAULT, {"B", 2}, DEFAULT, DEFAULT}},
        {"zero bytes only", std::string(6, '\0'), {DEFAULT, DEFAULT, DEFAULT, DEFAULT, DEFAULT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteScores(c.bytes);
        CScoreTable table;
        Fill(table, {9, 9, 9, 9, 9});  // loading starts from the defaults
        table.Load();
        ExpectTable(table, c.want);
    }
}

TEST_F(ScoreFile, MissingFileGivesTheDefaults)
{
    CScoreTable table;
    Fill(table, {9, 9, 9, 9, 9});
    table.Load();
    ExpectTable(table, {DEFAULT, DEFAULT, DEFAULT, DEFAULT, DEFAULT});
}

TEST_F(ScoreFile, SavedTableReadsBackTheSame)
{
    CScoreTable table;
    table.Store(0, "Ann Lee", 2147483647);
    table.Store(1, "J\xF6rg", 500);
    table.Store(2, "  ", 35);
    table.Store(3, "", 5);
    table.Store(4, "Ed", -3);
    table.Save();
    EXPECT_EQ(ReadScores(), "Ann Lee\t2147483647\r\nJ\xF6rg\t500\r\n  \t35\r\n\t5\r\nEd\t-3\r\n");
    CScoreTable back;
    back.Load();
    ExpectTable(back, {{"Ann Lee", 2147483647}, {"J\xF6rg", 500}, {"  ", 35}, {"", 5}, {"Ed", -3}});
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"scores.dat"});

    // A name holding a TAB comes back cut at it, its score read from what follows.
    table.Store(1, "Ann\tLee", 40);
    table.Save();
    back.Load();
    EXPECT_EQ(back.m_entries[1].m_name, "Ann");
    EXPECT_EQ(back.m_entries[1].m_score, 0);
    EXPECT_EQ(back.m_entries[2].m_name, "  ");
}

TEST_F(ScoreFile, NamesNeverBreakOrOverflowALine)
{
    const struct {
        const char* name;
        std::string stored;
        int score;
        std::string held;
    } cases[] = {
        {"line feed", "Ann\nLee", 5, "Ann"},
        {"carriage return", "Ann\rLee", 5, "Ann"},
        {"zero byte", std::string("Ann\0Lee", 7), 5, "Ann"},
        {"line of exactly 1023", std::string(1020, 'x'), 12, std::string(1020, 'x')},
        {"line one too long", std::string(1021, 'x'), 12, std::string(1020, 'x')},
        {"very long, long score", std::string(5000, 'y'), INT_MIN, std::string(1023 - 1 - 11, 'y')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScoreTable table;
        table.Store(0, c.stored, c.score);
        EXPECT_EQ(table.m_entries[0].m_name, c.held);
        // Set behind the table's back, the name is still cut when written.
        table.m_entries[1].m_name = c.stored;
        table.m_entries[1].m_score = c.score;
        table.Save();
        const std::string file = ReadScores();
        const std::string firstLine = file.substr(0, file.find("\r\n"));
        EXPECT_LE(firstLine.size(), 1023u);
        CScoreTable back;
        back.Load();
        ExpectTable(back, {{c.held.c_str(), c.score}, {c.held.c_str(), c.score}, DEFAULT, DEFAULT, DEFAULT});
    }
}

// A save that fails half-way leaves the old file exactly as it was and
// leaves no temporary file behind.
TEST_F(ScoreFile, FailedSaveKeepsTheOldFile)
{
    const std::string old = "Old\t99\r\nOld\t98\r\nOld\t97\r\nOld\t96\r\nOld\t95\r\n";
    CScoreTable table;
    table.Store(0, std::string(200, 'N'), 1000);

    WriteScores(old);
#ifndef _WIN32
    // The disk fills up after 20 bytes of the new file (Windows has no
    // per-process file size limit to make it so: Linux only).
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 20;
    sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    table.Save();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadScores(), old);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"scores.dat"});
#endif

    // "scores.dat" cannot be replaced (here: a folder of that name is in the way).
    std::filesystem::remove("scores.dat");
    std::filesystem::create_directory("scores.dat");
    table.Save();
    EXPECT_TRUE(std::filesystem::is_directory("scores.dat"));
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"scores.dat"});

    // And with room again, the save goes through.
    std::filesystem::remove("scores.dat");
    WriteScores(old);
    table.Save();
    EXPECT_EQ(ReadScores().substr(0, 201), std::string(200, 'N') + "\t");
}

// The save replaces the file as opening it for writing would: its permissions
// stay, and a file that may not be written is not written.
TEST_F(ScoreFile, SaveRespectsTheFilesPermissions)
{
    namespace fs = std::filesystem;
    const std::string old = "Old\t99\r\nOld\t98\r\nOld\t97\r\nOld\t96\r\nOld\t95\r\n";
    CScoreTable table;
    table.Store(0, "New", 5);

    WriteScores(old);
    fs::permissions("scores.dat", fs::perms::owner_read | fs::perms::owner_write);
    const fs::perms readWrite = fs::status("scores.dat").permissions();  // Windows: all or none may write
    table.Save();
    EXPECT_EQ(ReadScores().substr(0, 7), "New\t5\r\n");
    EXPECT_EQ(fs::status("scores.dat").permissions(), readWrite);

#ifndef _WIN32
    if (geteuid() == 0)
        return;  // root may write a read-only file (Windows' read-only attribute holds for everyone)
#endif
    WriteScores(old);
    fs::permissions("scores.dat", fs::perms::owner_read);
    table.Save();
    EXPECT_EQ(ReadScores(), old);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"scores.dat"});
}

// A score entered as the game enters it at game over.
void Enter(CScoreTable& table, const char* name, int score)
{
    const int place = table.FindPlace(score);
    table.InsertAt(place);
    table.Store(place, name, score);
}

// Two games sharing one folder: each reads the table at start and saves at
// its end, in either order; the second save takes in what the first wrote.
TEST_F(ScoreFile, GamesPlayedAtOnceKeepEachOthersScores)
{
    const std::string start = "Ann\t50\r\nBob\t40\r\nCy\t30\r\nDee\t20\r\nEd\t10\r\n";
    const struct {
        const char* name;
        std::string file;
        bool firstClears, secondClears;
        std::vector<Expected> want;
    } cases[] = {
        {"both rank", start, false, false, {{"Ann", 50}, {"One", 45}, {"Bob", 40}, {"Two", 35}, {"Cy", 30}}},
        {"from no file", "", false, false, {{"One", 45}, {"Two", 35}, DEFAULT, DEFAULT, DEFAULT}},
        {"the first cleared the table", start, true, false, {{"One", 45}, {"Two", 35}, DEFAULT, DEFAULT, DEFAULT}},
        {"the second cleared the table", start, false, true, {{"One", 45}, {"Two", 35}, DEFAULT, DEFAULT, DEFAULT}},
    };
    for (const auto& c : cases) {
        for (const bool oneEndsFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (oneEndsFirst ? ", One ends first" : ", Two ends first"));
            WriteScores(c.file);
            CScoreTable one, two;
            one.Load();
            two.Load();
            CScoreTable& first = oneEndsFirst ? one : two;
            CScoreTable& second = oneEndsFirst ? two : one;
            if (c.firstClears)
                first.Reset();
            if (c.secondClears)
                second.Reset();
            Enter(one, "One", 45);
            Enter(two, "Two", 35);
            first.Save();
            second.Save();
            CScoreTable back;
            back.Load();
            ExpectTable(back, c.want);
            ExpectTable(second, c.want);  // the table holds what it wrote
            EXPECT_EQ(FolderContents(), std::vector<std::string>{"scores.dat"});
        }
    }
}

// A lone game writes its table exactly as it has it, however the file was
// ordered, however often it saves: nothing read at start comes back twice.
TEST_F(ScoreFile, ALoneGameWritesItsTableAsItIs)
{
    WriteScores("A\t10\nB\t50\nC\t30\nA\t10\nE\t70\n");
    CScoreTable table;
    table.Load();
    Enter(table, "New", 20);  // out of order: before the first lower entry
    table.Save();
    table.Save();
    EXPECT_EQ(ReadScores(), "New\t20\r\nA\t10\r\nB\t50\r\nC\t30\r\nA\t10\r\n");

    // A table changed by hand between saves keeps the change.
    table.Store(4, "Hand", 1);
    table.Save();
    EXPECT_EQ(ReadScores(), "New\t20\r\nA\t10\r\nB\t50\r\nC\t30\r\nHand\t1\r\n");
}

TEST(ScoreTable, FindPlaceInsertAndStore)
{
    const struct {
        std::vector<int> scores;
        int score;
        int place;
    } cases[] = {
        {{100, 80, 60, 40, 20}, 1000, 0},
        {{100, 80, 60, 40, 20}, 100, 1},  // ties entry 0: ranks below it
        {{100, 80, 60, 40, 20}, 60, 3},   // ties entry 2, beats entry 3
        {{100, 80, 60, 40, 20}, 61, 2},
        {{100, 80, 60, 40, 20}, 21, 4},
        {{100, 80, 60, 40, 20}, 20, -1},
        {{100, 80, 60, 40, 20}, -5, -1},
        {{0, 0, 0, 0, 0}, 0, -1},
        {{0, 0, 0, 0, 0}, 5, 0},
        {{10, 50, 30, 0, 0}, 20, 0},  // out of order: the first lower entry from the top
        {{50, 10, 30, 0, 0}, 20, 1},
        {{50, 10, 30, 0, 0}, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " place " << c.place);
        CScoreTable table;
        Fill(table, c.scores);
        ASSERT_EQ(table.FindPlace(c.score), c.place);
        if (c.place < 0)
            continue;
        table.InsertAt(c.place);
        // Entries from the place down moved one lower, the old last one is gone,
        // and the place itself still holds its old entry.
        for (int i = 0; i < SCORE_ENTRY_COUNT; ++i) {
            const int from = i <= c.place ? i : i - 1;
            EXPECT_EQ(table.m_entries[i].m_name, "P" + std::to_string(from));
            EXPECT_EQ(table.m_entries[i].m_score, c.scores[from]);
        }
        table.Store(c.place, "New", c.score);
        EXPECT_EQ(table.m_entries[c.place].m_name, "New");
        EXPECT_EQ(table.m_entries[c.place].m_score, c.score);
    }
}

TEST(ScoreTable, ResetGivesFiveDefaultEntries)
{
    CScoreTable table;
    ExpectTable(table, {DEFAULT, DEFAULT, DEFAULT, DEFAULT, DEFAULT});
    Fill(table, {5, 4, 3, 2, 1});
    table.Reset();
    ExpectTable(table, {DEFAULT, DEFAULT, DEFAULT, DEFAULT, DEFAULT});
}

}  // namespace
