#pragma once

// Ends the program's process with an exit code.
class ProcessExit {
public:
    virtual ~ProcessExit() = default;
    virtual void exit(int code) = 0;
};
