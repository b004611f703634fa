#pragma once

#include <QtGlobal>

// The most memory the process has held since the mark was last reset, from the kernel's own count.
class PeakMemory {
public:
    // Starts the count anew from what the process holds now. False when the system does not allow it.
    static bool reset();
    // The peak resident memory in bytes since the last reset (or since the start); -1 when unknown.
    static qint64 peakBytes();
    // What the process holds now, in bytes; -1 when unknown.
    static qint64 currentBytes();
};
