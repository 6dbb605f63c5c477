#pragma once
// A command run with the system's shell, as the tests run the real programs.
#include <cstdio>
#include <cstdlib>
#include <string>

// std::system's status for command. Under Wine, a busy machine now and then
// fails a new process's start before any of the program has run (status
// 0xC0000142, STATUS_DLL_INIT_FAILED: its display connection); such a start
// is tried once more, and said so on standard error.
inline int RunSystemCommand(const std::string& command)
{
    int status = std::system(command.c_str());
#ifdef _WIN32
    if (status == static_cast<int>(0xC0000142u)) {
        std::fprintf(stderr, "did not start (0xC0000142), run again once: %s\n", command.c_str());
        status = std::system(command.c_str());
    }
#endif
    return status;
}
