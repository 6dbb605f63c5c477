// Where the scores file goes when the game folder cannot be written, the
// leftovers of killed saves, and files far larger than any table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "glimmaze/scores/score_table.h"
#include "tests/glimmaze/scores/scores_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const OLD_TABLE = "Ann\t900\r\nBob\t800\r\nCy\t700\r\nDee\t600\r\nEd\t500\r\n";

// Runs body as a user who may not write what root made read-only: as is when
// not root, else in a child process switched to "nobody". Returns the
// failures seen (0 when none).
int AsUnprivileged(const std::function<void()>& body)
{
    if (geteuid() != 0) {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    }
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        body();
        fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

class ScoreFileTest : public ScoresFolderTest {
protected:
    void SetUp() override
    {
        ScoresFolderTest::SetUp();
        m_userData = m_folder / "user-data";
        fs::create_directory(m_userData);
        fs::permissions(m_userData, fs::perms::all);
        setenv("XDG_DATA_HOME", m_userData.c_str(), 1);
    }
    fs::path UserCopy() const { return m_userData / "glimmaze" / "scores.dat"; }
    fs::path m_userData;
};

TEST_F(ScoreFileTest, UnwritableGameFolderKeepsTheTableInTheUserDataFolder)
{
    struct Case {
        const char* what;
        fs::perms folder, file;
    } cases[] = {
        {"read-only folder", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        {"read-only scores.dat", fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_userData / "glimmaze");
        WriteScores(OLD_TABLE);
        fs::permissions("scores.dat", c.file);
        fs::permissions(m_folder, c.folder);
        const int failures = AsUnprivileged([&] {
            testing::internal::CaptureStderr();
            CScoreTable table;
            table.Load();  // first run: the game folder's table
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(table.m_entries[0].m_name, "Ann");
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_NE(said.find(UserCopy().string()), std::string::npos) << said;
            table.InsertAt(0);
            table.Store(0, "Zed", 1000);
            table.Save();

            testing::internal::CaptureStderr();
            CScoreTable again;
            again.Load();  // next run: the user's copy
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(again.m_entries[0].m_name, "Zed");
            EXPECT_EQ(again.m_entries[1].m_name, "Ann");
        });
        EXPECT_EQ(failures, 0);
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::permissions("scores.dat", fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(ReadScores(), OLD_TABLE) << "the game folder's table is left as it was";
        std::ifstream in(UserCopy(), std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved, "Zed\t1000\r\nAnn\t900\r\nBob\t800\r\nCy\t700\r\nDee\t600\r\n");
    }
}

TEST_F(ScoreFileTest, WritableGameFolderChangesNothing)
{
    WriteScores(OLD_TABLE);
    testing::internal::CaptureStderr();
    CScoreTable table;
    table.Load();
    table.Save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadScores(), OLD_TABLE);
    EXPECT_FALSE(fs::exists(m_userData / "glimmaze"));
}

TEST_F(ScoreFileTest, LeftoversOfDeadSavesAreRemovedAtStart)
{
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string deadTemp = "scores.dat." + std::to_string(dead) + ".tmp";
    const std::string ownTemp = "scores.dat." + std::to_string(getpid()) + ".tmp";
    const char* const kept[] = {"scores.dat.1.tmp", "scores.dat.x1.tmp", "scores.dat.12", "other.7.tmp"};
    WriteScores(OLD_TABLE);
    for (const std::string& name : {deadTemp, ownTemp})
        std::ofstream(name) << "Ann\t9";
    for (const char* name : kept)
        std::ofstream(name) << "x";
    CScoreTable table;
    table.Load();
    EXPECT_FALSE(fs::exists(deadTemp)) << "a save killed in its process " << dead;
    EXPECT_TRUE(fs::exists(ownTemp)) << "this process runs";
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_EQ(table.m_entries[0].m_name, "Ann");
}

TEST_F(ScoreFileTest, HugeFileReadsItsFirstLinesOnly)
{
    WriteScores(OLD_TABLE);
    ASSERT_EQ(truncate("scores.dat", (off_t)8 << 30), 0);  // 8 GB, sparse
    CScoreTable table;
    table.Load();
    EXPECT_EQ(table.m_entries[0].m_name, "Ann");
    EXPECT_EQ(table.m_entries[4].m_score, 500);
}

}  // namespace
