#pragma once

// This process's memory as Linux counts it, in megabytes (MiB).
namespace ProcessMemory {
// Resident now (VmRSS).
double residentMegabytes();
// The most resident since the process began or since the last resetPeak() (VmHWM).
double peakMegabytes();
// Starts the peak again from what is resident now; without kernel support the peak stays the process's.
void resetPeak();
} // namespace ProcessMemory
