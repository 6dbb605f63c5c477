/*
 * Measures the process's CPU time, memory, threads and open files or handles, through Win32 under
 * _WIN32 and through getrusage and /proc elsewhere. The figures are queried afresh at each call;
 * only the output stream of WriteUsageSample is kept. That method opens its stream once and hands
 * it to WriteUsageLine, which also takes any other open stream.
 */
#include "platform/app/process_usage.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdint>

double CpuSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    // A FILETIME counts units of 100 nanoseconds in two 32-bit halves: 25,000,000 units are 2.5
    // seconds.
    auto seconds = [](const FILETIME& t) { return (((uint64_t)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7; };
    return seconds(kernel) + seconds(user);
}

double PeakResidentMiB()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PeakWorkingSetSize / (1024.0 * 1024.0);
}

void WriteUsageLine(FILE* out, const char* when, long t)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    int threads = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        THREADENTRY32 entry = {};
        // Thread32First fails unless dwSize is set beforehand.
        entry.dwSize = sizeof(entry);
        // The snapshot holds the whole system's threads, so those of other processes are passed
        // over.
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
            if (entry.th32OwnerProcessID == GetCurrentProcessId())
                threads++;
        CloseHandle(snapshot);
    }
    std::fprintf(out, "%s %ld rss_kib %zu files %lu threads %d\n", when, t, (size_t)(counters.WorkingSetSize / 1024),
                 (unsigned long)handles, threads);
    std::fflush(out);
}
#else
#include <dirent.h>
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <string>

double CpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakResidentMiB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB: 51200 becomes 50 MiB.
    return usage.ru_maxrss / 1024.0;
}

namespace {

// Entries of a /proc folder, "." and ".." not counted; -1 when unreadable.
int CountEntries(const char* path)
{
    DIR* dir = opendir(path);
    if (!dir)
        return -1;
    int n = 0;
    while (const dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, ".."))
            n++;
    closedir(dir);
    return n;
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    // Goes word by word to the label; the number after it is already in KiB. Without the label the
    // result is -1.
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
    return -1;
}

}  // namespace

// The open files counted include the one that lists them.
void WriteUsageLine(FILE* out, const char* when, long t)
{
    std::fprintf(out, "%s %ld rss_kib %ld files %d threads %d\n", when, t, ResidentKiB(),
                 CountEntries("/proc/self/fd"), CountEntries("/proc/self/task"));
    std::fflush(out);
}
#endif

void WriteUsageSample(uint64_t nowMs)
{
    // Runs at the first call only: the variable is read once, "w" empties an existing file once,
    // and a failed open is not tried again.
    static FILE* out = [] {
        const char* path = std::getenv("GLIMMAZE_USAGE");
        return path && *path ? std::fopen(path, "w") : nullptr;
    }();
    // Whole seconds: 2999 ms gives 2.
    if (out)
        WriteUsageLine(out, "second", long(nowMs / 1000));
}
