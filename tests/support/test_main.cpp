#include "core/widgets/held_keys.h"

#include <QApplication>

#include <gtest/gtest.h>

// Every test binary gets a QApplication (offscreen under ctest), so widget, network and timer code
// all have their event loop. A held key is told from a fresh press as in the program.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HeldKeys::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
