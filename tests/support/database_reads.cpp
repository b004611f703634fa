#include "support/database_reads.h"

#include "core/database/database_worker.h"

#include <QTest>

bool waitForDatabaseReads(int timeoutMs) {
    return QTest::qWaitFor([] { return DatabaseWorker::instance().isIdle(); }, timeoutMs);
}
