#pragma once
// What the tests ask of the system beyond the C++ library, where Windows
// (mingw-w64, the tests run under Wine) lacks it.
#ifdef _WIN32
#include <direct.h>
#include <process.h>

#include <cstring>
#include <ctime>

// The XXXXXX at the end of pattern replaced by a name no folder has yet, and
// that folder made; null when none could be made.
inline char* mkdtemp(char* pattern)
{
    static unsigned counter = 0;
    const size_t n = std::strlen(pattern);
    if (n < 6 || std::strcmp(pattern + n - 6, "XXXXXX") != 0)
        return nullptr;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        unsigned value = unsigned(_getpid()) * 2654435761u + unsigned(std::time(nullptr)) + ++counter * 40503u;
        for (size_t i = n - 6; i < n; ++i, value /= 36)
            pattern[i] = letters[value % 36];
        if (_mkdir(pattern) == 0)
            return pattern;
    }
    return nullptr;
}
#endif
