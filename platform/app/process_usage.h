#pragma once
#include <cstdint>
#include <cstdio>
// What this process has used so far: the benchmark's summary, the soak
// test's samples.

// CPU time (user and system) in seconds.
double CpuSeconds();
// The largest resident (working) set so far, in MiB.
double PeakResidentMiB();
// One line for long runs' checks: "WHEN T rss_kib R files F threads N" (a
// moment such as "tick 2400"; the resident memory, the open files or
// handles, the threads of this process), flushed.
void WriteUsageLine(FILE* out, const char* when, long t);

// With the environment variable GLIMMAZE_USAGE naming a file, writes a line
// "second S ..." to it (S: seconds of the clock); nothing otherwise.
void WriteUsageSample(uint64_t nowMs);
