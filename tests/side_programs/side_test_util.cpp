/*
 * Sets up scratch folders and environment variables and runs child processes for tests, undoing
 * the first two in destructors. A child from Start must be reaped exactly once: by Wait, which
 * kills it at the deadline, or by Ended once that returns true. After a false Ended the child
 * still runs and can be polled again.
 */
#include "side_test_util.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace sidetest {

TempFolder::TempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "glimmaze-side-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, hence the writable string; the path stays empty when
    // no folder could be made.
    m_path = mkdtemp(&pattern[0]) ? pattern : "";
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name)
{
    const char* old = std::getenv(name);
    // Tells a variable that was unset from one set to an empty string, which the destructor
    // restores differently.
    m_had = old != nullptr;
    if (old)
        m_old = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        setenv(m_name.c_str(), m_old.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

void MakeFile(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x\n";
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link still counts as existing.
    return fs::exists(fs::symlink_status(path, ignored));
}

std::vector<std::string> ListTree(const std::string& root)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(entry.path(), root).string());
    // Directory iteration has no defined order; sorting lets tests compare against fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

pid_t Start(const std::string& program, const std::string& folder,
            const std::map<std::string, std::string>& env, const std::string& logFile)
{
    pid_t pid = fork();
    // The parent leaves here, also with -1 when fork failed; the rest runs in the child.
    if (pid != 0)
        return pid;
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    for (const auto& [name, value] : env) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    // The first open empties the log; stderr appends so that the second does not wipe it.
    if (!freopen(logFile.c_str(), "w", stdout) || !freopen(logFile.c_str(), "a", stderr))
        _exit(126);
    execl(program.c_str(), program.c_str(), (char*)nullptr);
    // _exit skips the exit handlers and buffered output copied from the test process.
    _exit(127);
}

int Wait(pid_t pid, int timeoutSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends and leaves no zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Ended(pid_t pid, int timeoutMs, int* status)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int raw = 0;
    while (waitpid(pid, &raw, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return true;
}

bool WaitUntil(bool (*pred)(const std::string&), const std::string& arg, int timeoutSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!pred(arg)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace sidetest
