// Where the scores file goes when the game folder cannot be written, the
// leftovers of killed saves, and files far larger than any table.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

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
// not root (and on Windows, whose read-only attribute holds for everyone),
// else in a child process switched to "nobody". Returns the failures seen
// (0 when none).
int AsUnprivileged(const std::function<void()>& body)
{
#ifdef _WIN32
    body();
    return ::testing::Test::HasFailure() ? 1 : 0;
#else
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
#endif
}

// A process that runs while the object lives: init on POSIX systems, a
// suspended child on Windows (whose process ids do not include 1).
class RunningProcess {
public:
#ifdef _WIN32
    RunningProcess()
    {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string command = std::string("\"") + self + "\" --gtest_list_tests";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (CreateProcessA(self, &command[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr,
                           nullptr, &startup, &m_process))
            m_id = (long)m_process.dwProcessId;
    }
    ~RunningProcess()
    {
        if (m_id == 0)
            return;
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, INFINITE);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
#endif
    long Id() const { return m_id; }

private:
#ifdef _WIN32
    PROCESS_INFORMATION m_process = {};
    long m_id = 0;
#else
    long m_id = 1;
#endif
};

// The id of a process that ran and has ended.
long EndedProcessId()
{
#ifdef _WIN32
    return RunningProcess().Id();  // ended, its handles closed, when the object goes
#else
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return (long)pid;
#endif
}

long OwnId()
{
#ifdef _WIN32
    return (long)GetCurrentProcessId();
#else
    return (long)getpid();
#endif
}

// The user's data folder the game names, after the test set it to folder.
fs::path UseUserDataFolder(const fs::path& folder)
{
#ifdef _WIN32
    SetEnvironmentVariableA("LOCALAPPDATA", folder.string().c_str());
    _putenv_s("LOCALAPPDATA", folder.string().c_str());
    return folder / "Glimmaze";
#else
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    return folder / "glimmaze";
#endif
}

class ScoreFileTest : public ScoresFolderTest {
protected:
    void SetUp() override
    {
        ScoresFolderTest::SetUp();
        m_userData = m_folder / "user-data";
        fs::create_directory(m_userData);
        fs::permissions(m_userData, fs::perms::all);
        m_gameData = UseUserDataFolder(m_userData);
    }
    fs::path UserCopy() const { return m_gameData / "scores.dat"; }
    fs::path m_userData, m_gameData;
};

TEST_F(ScoreFileTest, UnwritableGameFolderKeepsTheTableInTheUserDataFolder)
{
    struct Case {
        const char* what;
        fs::perms folder, file;
    } cases[] = {
#ifndef _WIN32  // a Windows folder is closed by its access list, which the tests cannot take from Wine's root
        {"read-only folder", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
#endif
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
    EXPECT_FALSE(fs::exists(m_gameData));
}

TEST_F(ScoreFileTest, LeftoversOfDeadSavesAreRemovedAtStart)
{
    const long dead = EndedProcessId();
    ASSERT_GT(dead, 0);
    const std::string deadTemp = "scores.dat." + std::to_string(dead) + ".tmp";
    const std::string ownTemp = "scores.dat." + std::to_string(OwnId()) + ".tmp";
    const RunningProcess running;
    ASSERT_GT(running.Id(), 0);
    const std::string runningTemp = "scores.dat." + std::to_string(running.Id()) + ".tmp";
    const std::string kept[] = {runningTemp, "scores.dat.x1.tmp", "scores.dat.12", "other.7.tmp"};
    WriteScores(OLD_TABLE);
    for (const std::string& name : {deadTemp, ownTemp})
        std::ofstream(name) << "Ann\t9";
    for (const std::string& name : kept)
        std::ofstream(name) << "x";
    CScoreTable table;
    table.Load();
    EXPECT_FALSE(fs::exists(deadTemp)) << "a save killed in its process " << dead;
    EXPECT_TRUE(fs::exists(ownTemp)) << "this process runs";
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_EQ(table.m_entries[0].m_name, "Ann");
}

TEST_F(ScoreFileTest, HugeFileReadsItsFirstLinesOnly)
{
    WriteScores(OLD_TABLE);
    fs::resize_file("scores.dat", std::uintmax_t(8) << 30);  // 8 GB, sparse
    CScoreTable table;
    table.Load();
    EXPECT_EQ(table.m_entries[0].m_name, "Ann");
    EXPECT_EQ(table.m_entries[4].m_score, 500);
}

}  // namespace
