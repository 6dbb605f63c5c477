#pragma once
// Temporary folders, files and child processes for the side programs' tests.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace sidetest {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Sets or (value null) unsets an environment variable for a scope,
// restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Creates the file (and its folders) with a little content.
void MakeFile(const std::string& path);
bool Exists(const std::string& path);
// Every file and folder under root, as paths relative to it, sorted.
std::vector<std::string> ListTree(const std::string& root);
std::string ReadFile(const std::string& path);

// Starts program with argv[0] only, in folder, with the environment changed
// by env (an empty value unsets the variable); output goes to logFile.
pid_t Start(const std::string& program, const std::string& folder,
            const std::map<std::string, std::string>& env, const std::string& logFile);
// Waits for the child to end (at most timeoutSeconds, then kills it) and
// returns its exit status, or -1 when it did not end by itself.
int Wait(pid_t pid, int timeoutSeconds = 60);
// True with the exit status (-1: killed by a signal) when the child has ended
// within timeoutMs; false, leaving it running, otherwise.
bool Ended(pid_t pid, int timeoutMs, int* status);

// Waits until pred holds (checked every 20 ms, at most timeoutSeconds).
bool WaitUntil(bool (*pred)(const std::string&), const std::string& arg, int timeoutSeconds = 30);

}  // namespace sidetest
