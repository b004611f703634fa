/*
 * Sends transfers through the provider and holds the test until the resulting push is over. send()
 * looks up the receiver with find(), lets settle() wait, then compares the outgoing list with the
 * one it saw before.
 */
#include "support/partner_transfers.h"

#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/services/sync_service.h"

#include <QCoroTask>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

void PartnerTransfers::settle() {
    // A timeout leaves only settle(), as ASSERT returns from the current function; the caller runs
    // on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitFor([] { return !SyncService::instance().isPushing(); }, 10000));
    EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
}

PartnerBusiness PartnerTransfers::find(PartnerProvider& partners, const QString& name) {
    const QList<PartnerBusiness> found = QCoro::waitFor(partners.searchPartners(name));
    EXPECT_EQ(found.size(), 1);
    // With no match this gives a default-constructed business instead of reading past the end.
    return found.value(0);
}

QString PartnerTransfers::send(PartnerProvider& partners, const QString& name, const QString& batchId,
                               double quantity) {
    // The ids are taken before sending, because the new transfer is recognised as the one missing
    // from this set.
    QSet<QString> listed;
    for (const PartnerTransfer& transfer : partners.outgoingTransfers())
        listed.insert(transfer.id);
    const PartnerBusiness to = find(partners, name);
    EXPECT_TRUE(partners.sendTransfer(to.id, to.name, to.phone, batchId, quantity, 80.0, 110.0, "weekly"))
        << partners.error().value_or("").toStdString();
    settle();
    for (const PartnerTransfer& transfer : partners.outgoingTransfers())
        if (!listed.contains(transfer.id))
            return transfer.id;
    ADD_FAILURE() << "the sent transfer is not listed";
    return {};
}
