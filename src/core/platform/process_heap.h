#pragma once

// The C runtime's heap of the program.
class ProcessHeap {
public:
    // Hands the memory freed so far back to the system. The runtime keeps what a hundred thousand
    // freed records held for its own later use, so without this the program holds a replaced list's
    // memory until it allocates as much again.
    static void releaseFreedMemory();
};
