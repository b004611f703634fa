#include "support/database_reads.h"

#include "core/database/database_worker.h"

#include <QCoreApplication>
#include <QTest>

bool waitForDatabaseReads(int timeoutMs) {
    // A reload is often posted for the next turn of the event loop (a change announced to the state
    // holders): let that turn run first, so an idle worker means every read was asked and answered.
    return QTest::qWaitFor(
        [] {
            QCoreApplication::processEvents();
            return DatabaseWorker::instance().isIdle();
        },
        timeoutMs);
}
