#pragma once
#include <cstdio>
// What this process has used so far, for the benchmark's summary.

// CPU time (user and system) in seconds.
double CpuSeconds();
// The largest resident (working) set so far, in MiB.
double PeakResidentMiB();
// One line for long runs' checks: "tick T rss_kib R files F threads N" (the
// resident memory, the open files or handles, the threads of this process).
void WriteUsageLine(FILE* out, long tick);
