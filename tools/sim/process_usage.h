#pragma once
// What this process has used so far, for the benchmark's summary.

// CPU time (user and system) in seconds.
double CpuSeconds();
// The largest resident (working) set so far, in MiB.
double PeakResidentMiB();
