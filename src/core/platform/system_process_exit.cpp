/*
 * Asks the event loops to end and then returns, so code after the call still runs.
 */
#include "core/platform/system_process_exit.h"

#include <QCoreApplication>

void SystemProcessExit::exit(int code) {
    QCoreApplication::exit(code);
}
