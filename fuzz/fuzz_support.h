#pragma once
// Shared by the harnesses: each input becomes a file of its own, since the
// readers open their files by name.
#include <cstddef>
#include <cstdint>
#include <string>

// Writes the input to a fresh file (a new inode each time, in a private
// folder under /dev/shm or /tmp) named name, and returns its path.
std::string InputFile(const uint8_t* data, size_t size, const char* name);
