#pragma once

#include <QJsonObject>

// This process's memory as Linux counts it, in megabytes (MiB).
namespace ProcessMemory {
// Resident now (VmRSS).
double residentMegabytes();
// The most resident since the process began or since the last resetPeak() (VmHWM).
double peakMegabytes();
// Starts the peak again from what is resident now; without kernel support the peak stays the process's.
void resetPeak();
// Runs the benchmark `name` of this program in a process of its own, so that nothing of this run's
// other fixtures is resident, and answers its JSON figures; none when the process gave none.
QJsonObject figuresOfOwnRun(const char* name);
} // namespace ProcessMemory
