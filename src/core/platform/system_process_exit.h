#pragma once

#include "core/platform/process_exit.h"

// Leaves every running event loop (modal dialogs included), so the entry point returns the code and
// the process ends with it.
class SystemProcessExit : public ProcessExit {
public:
    void exit(int code) override;
};
