#pragma once

#include "core/platform/process_exit.h"

#include <QList>

// Records exit requests instead of ending the test process.
class FakeProcessExit : public ProcessExit {
public:
    void exit(int code) override { _codes.append(code); }
    const QList<int>& codes() const { return _codes; }

private:
    QList<int> _codes;
};
