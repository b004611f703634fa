#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"
#include "core/services/api_client.h"
#include "core/services/session_service.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/sync/services/sync_service.h"
#include "support/catalogue_fixture.h"
#include "support/devcloud_runner.h"
#include "support/partner_transfers.h"
#include "support/platform_fixture.h"
#include "support/sync_device.h"

#include <QCoroTask>
#include <QTcpServer>

#include <memory>

namespace {
// Three businesses, each with its own file, against one devcloud on loopback: a donor (with a second
// device, its till), a receiver and a bystander. Transfers reach the other business only by push and pull.
class PartnerCloudTest : public PlatformFixture {
protected:
    PartnerCloudTest() : PartnerCloudTest(*devcloud) {}
    explicit PartnerCloudTest(const DevcloudRunner& cloud) : cloudUrl(cloud.baseUrl()) {}

    static void SetUpTestSuite() {
        devcloud = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(devcloud->start()) << devcloud->errorString().toStdString();
    }
    static void TearDownTestSuite() { devcloud.reset(); }

    void SetUp() override {
        PlatformFixture::SetUp();
        const int n = ++runs;
        donorEmail = QStringLiteral("asha%1@shop.example").arg(n);
        receiverName = QStringLiteral("Bala Traders %1").arg(n);
        receiverPhone = QStringLiteral("98%1").arg(n, 4, 10, QLatin1Char('0')) + QStringLiteral("2222");
        receiverEmail = QStringLiteral("bala%1@shop.example").arg(n);
        ASSERT_TRUE(receiver.registerStore(receiverEmail, receiverName, receiverPhone).success);
        ASSERT_TRUE(bystander
                        .registerStore(QStringLiteral("chandra%1@shop.example").arg(n),
                                       QStringLiteral("Chandra Mart %1").arg(n),
                                       receiverPhone.left(6) + "3333")
                        .success);
        ASSERT_TRUE(donor
                        .registerStore(donorEmail, QStringLiteral("Asha Kirana %1").arg(n),
                                       receiverPhone.left(6) + "1111")
                        .success);
        batchId = *CatalogueFixture::product("RICE").batches.first().id;
        ASSERT_TRUE(push().success);
        partners = std::make_unique<PartnerProvider>();
    }
    void TearDown() override {
        partners.reset();
        SessionService::instance().clearActiveSession();
        PlatformFixture::TearDown();
    }

    static SyncResult push() { return QCoro::waitFor(SyncService::instance().pushToCloud()); }
    static SyncResult pull() { return QCoro::waitFor(SyncService::instance().pullFromCloud()); }
    // The first pull of a new installation: on until the cloud has no more.
    static SyncResult pullEverything() { return QCoro::waitFor(SyncService::instance().pullEverything({})); }
    // A pull from the settings page: the state holders reload after it.
    bool pullFromScreen() {
        QObject screen;
        return QCoro::waitFor(syncState.pullFromCloud(&screen));
    }
    static void settle() { PartnerTransfers::settle(); }
    static qint64 count(const QString& sql, const QList<SqlValue>& values = {}) {
        return AppDatabase::instance().database()->queryValue(sql, values).toInteger();
    }
    static qint64 restoresOf(const QString& transferId) {
        return count("SELECT COUNT(*) FROM inventory_movements WHERE reference_id = ? AND type = "
                     "'transfer_restored'",
                     {transferId});
    }
    double stock() const {
        return AppDatabase::instance()
            .database()
            ->queryValue("SELECT current_stock FROM product_batches WHERE id = ?", {batchId})
            .toDouble(-1);
    }
    // The receiver as the donor finds it through the partner search.
    PartnerBusiness findReceiver() { return PartnerTransfers::find(*partners, receiverName); }
    QString sendFromDonor(double quantity) {
        donor.activate();
        return PartnerTransfers::send(*partners, receiverName, batchId, quantity);
    }
    void rejectAtReceiver(const QString& transferId) {
        receiver.activate();
        ASSERT_TRUE(pull().success);
        ASSERT_TRUE(partners->rejectTransfer(transferId, "Damaged packing"))
            << partners->error().value_or("").toStdString();
        settle();
    }
    void expectBystanderSeesNothing() {
        bystander.activate();
        ASSERT_TRUE(pull().success);
        EXPECT_EQ(count("SELECT COUNT(*) FROM partner_transfers"), 0);
        partners->loadAll();
        EXPECT_TRUE(partners->incomingTransfers().isEmpty());
        EXPECT_EQ(partners->pendingAlertsCount(), 0);
    }

    static inline std::unique_ptr<DevcloudRunner> devcloud;
    static inline int runs = 0;
    QString donorEmail;
    QString receiverEmail;
    QString receiverName;
    QString receiverPhone;
    QString batchId;
    const QString cloudUrl;
    SyncDevice donor{cloudUrl};
    SyncDevice donorTill{cloudUrl};
    SyncDevice receiver{cloudUrl};
    SyncDevice receiverTill{cloudUrl};
    SyncDevice bystander{cloudUrl};
    SyncProvider syncState;
    std::unique_ptr<PartnerProvider> partners;
};
} // namespace

TEST_F(PartnerCloudTest, ARejectedTransferGivesTheStockBackOnceOnEveryDeviceOfTheDonor) {
    const QString id = sendFromDonor(5);
    EXPECT_DOUBLE_EQ(stock(), 5);
    ASSERT_TRUE(donorTill.signIn(donorEmail).success);
    ASSERT_TRUE(pull().success);
    EXPECT_DOUBLE_EQ(stock(), 5);

    receiver.activate();
    ASSERT_TRUE(pullFromScreen());
    ASSERT_EQ(partners->incomingTransfers().size(), 1);
    const PartnerTransfer received = partners->incomingTransfers().first();
    EXPECT_EQ(received.id, id);
    EXPECT_TRUE(received.isPending());
    EXPECT_DOUBLE_EQ(received.quantity, 5);
    EXPECT_EQ(partners->pendingAlertsCount(), 1);
    partners->setStatusFilter("rejected");
    EXPECT_TRUE(partners->incomingTransfers().isEmpty());
    EXPECT_EQ(partners->pendingAlertsCount(), 1); // the count ignores the filter
    partners->setStatusFilter("all");
    expectBystanderSeesNothing();

    receiver.activate();
    ASSERT_TRUE(partners->rejectTransfer(id, "Damaged packing"));
    settle();
    EXPECT_EQ(partners->pendingAlertsCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements WHERE reference_id = ?", {id}), 0);

    // The till pulls before the first device has pushed its own restore: both restore, as one row.
    donorTill.activate();
    ASSERT_TRUE(pull().success);
    EXPECT_DOUBLE_EQ(stock(), 10);
    donor.activate();
    ASSERT_TRUE(pull().success);
    EXPECT_DOUBLE_EQ(stock(), 10);
    partners->loadAll();
    ASSERT_EQ(partners->outgoingTransfers().size(), 1);
    EXPECT_TRUE(partners->outgoingTransfers().first().isRejected());
    EXPECT_EQ(partners->outgoingTransfers().first().rejection_reason, "Damaged packing");
    for (int round = 0; round < 2; ++round) {
        for (SyncDevice* device : {&donor, &donorTill}) {
            device->activate();
            ASSERT_TRUE(push().success);
            ASSERT_TRUE(pull().success);
            EXPECT_DOUBLE_EQ(stock(), 10);
            EXPECT_EQ(restoresOf(id), 1);
        }
    }
    expectBystanderSeesNothing();
}

namespace {
// The same shops against a cloud that pages by its default size, or one change a page: where the pages
// break must not change what the donor gets back.
class PartnerCloudPagesTest : public PartnerCloudTest, public testing::WithParamInterface<int> {
protected:
    PartnerCloudPagesTest() : PartnerCloudTest(GetParam() == 1 ? *onePerPage : *devcloud) {}

    static void SetUpTestSuite() {
        PartnerCloudTest::SetUpTestSuite();
        onePerPage = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(onePerPage->start({"--page-size", "1"})) << onePerPage->errorString().toStdString();
    }
    static void TearDownTestSuite() {
        onePerPage.reset();
        PartnerCloudTest::TearDownTestSuite();
    }
    // The donor's file after a pull: the answer is in, its own stock-out once, the stock back once.
    void expectRestoredOnce(const QString& transferId) {
        EXPECT_EQ(AppDatabase::instance()
                      .database()
                      ->queryValue("SELECT status FROM partner_transfers WHERE id = ?", {transferId})
                      .toText(),
                  "rejected");
        EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements WHERE reference_id = ? AND type = "
                        "'transfer_out'",
                        {transferId}),
                  1);
        EXPECT_EQ(restoresOf(transferId), 1);
        EXPECT_DOUBLE_EQ(stock(), 10);
    }

    static inline std::unique_ptr<DevcloudRunner> onePerPage;
    // The donor's till installed anew, its file empty.
    SyncDevice reinstalledDonor{cloudUrl};
};
} // namespace

INSTANTIATE_TEST_SUITE_P(, PartnerCloudPagesTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? "OneChangeAPage" : "DefaultPages";
                         });

// The donor's till is reinstalled (or its file replaced) before it pulled the answer: the new file
// meets its own transfer already rejected.
TEST_P(PartnerCloudPagesTest, ADonorReinstalledBeforeTheAnswerGetsItsStockBackOnce) {
    const QString id = sendFromDonor(5);
    EXPECT_DOUBLE_EQ(stock(), 5);
    rejectAtReceiver(id);

    ASSERT_TRUE(reinstalledDonor.signIn(donorEmail).success);
    const SyncResult copied = pullEverything();
    ASSERT_TRUE(copied.success) << copied.message.toStdString();
    expectRestoredOnce(id);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(push().success);
        ASSERT_TRUE(pull().success);
        expectRestoredOnce(id);
    }
}

// A second till of the donor first pulls after the answer, while the sending till has not pulled since
// it sent: the till restores, and the sender's later pull finds that restore and adds none.
TEST_P(PartnerCloudPagesTest, ASecondTillFirstPullingAfterTheAnswerRestoresOnceForBothTills) {
    const QString id = sendFromDonor(5);
    rejectAtReceiver(id);

    ASSERT_TRUE(donorTill.signIn(donorEmail).success);
    const SyncResult first = pullEverything();
    ASSERT_TRUE(first.success) << first.message.toStdString();
    expectRestoredOnce(id);
    ASSERT_TRUE(push().success);

    donor.activate();
    EXPECT_DOUBLE_EQ(stock(), 5);
    ASSERT_TRUE(pull().success);
    expectRestoredOnce(id);
    for (int round = 0; round < 2; ++round) {
        for (SyncDevice* device : {&donor, &donorTill}) {
            SCOPED_TRACE(device == &donor ? "sender" : "second till");
            device->activate();
            ASSERT_TRUE(push().success);
            ASSERT_TRUE(pull().success);
            expectRestoredOnce(id);
        }
    }
}

TEST_F(PartnerCloudTest, AnAcceptedTransferBecomesAReceiverBatchWhileTheDonorsStockStaysOut) {
    const QString id = sendFromDonor(3);
    receiver.activate();
    ASSERT_TRUE(pull().success);
    ASSERT_TRUE(partners->acceptTransfer(id, 80, 110)) << partners->error().value_or("").toStdString();
    settle();
    const RowMap batch =
        AppDatabase::instance()
            .database()
            ->query("SELECT b.* FROM product_batches b JOIN partner_transfers t ON t.target_batch_id = b.id "
                    "WHERE t.id = ?",
                    {id})
            .value(0);
    EXPECT_DOUBLE_EQ(batch.value("current_stock").toDouble(-1), 3);
    EXPECT_DOUBLE_EQ(batch.value("selling_price").toDouble(-1), 110);
    EXPECT_EQ(batch.value("donor_id").toText(), *donor.businessId());
    EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE sku = 'RICE'"), 1);

    donor.activate();
    ASSERT_TRUE(pullFromScreen());
    ASSERT_EQ(partners->outgoingTransfers().size(), 1);
    EXPECT_TRUE(partners->outgoingTransfers().first().isAccepted());
    EXPECT_DOUBLE_EQ(stock(), 7);
    // The receiver's batch, product and movement stay in the receiver's books.
    EXPECT_EQ(count("SELECT COUNT(*) FROM product_batches"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements WHERE reference_id = ?", {id}), 1);
    expectBystanderSeesNothing();
}

TEST_F(PartnerCloudTest, TheSearchFindsOtherBusinessesByNameOrPhoneButNeverTheCallersOwn) {
    donor.activate();
    const PartnerBusiness found = findReceiver();
    EXPECT_EQ(found.id, receiver.businessId()->toLongLong());
    EXPECT_EQ(found.phone, receiverPhone);
    EXPECT_TRUE(found.email.value_or("").startsWith("bala"));

    struct Case {
        QString query;
        QList<qint64> ids;
    };
    const qint64 receiverId = receiver.businessId()->toLongLong();
    const qint64 bystanderId = bystander.businessId()->toLongLong();
    const QList<Case> cases{
        {receiverPhone, {receiverId}},
        {receiverPhone.left(6),
         {receiverId, bystanderId}}, // every store of this run shares it, the own one too
        {QStringLiteral("Asha Kirana %1").arg(runs), {}},
        {QStringLiteral("%"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        QList<qint64> ids;
        for (const PartnerBusiness& business : QCoro::waitFor(partners->searchPartners(c.query)))
            ids.append(business.id);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }

    // Without a sign-in the cloud answers 401: nobody is listed.
    ApiClient::instance().clearToken();
    EXPECT_TRUE(QCoro::waitFor(partners->searchPartners(receiverName)).isEmpty());

    // No cloud to answer: an empty list, not a failure.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Platform::preferences().setString(ApiClient::baseUrlKey, QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_TRUE(QCoro::waitFor(partners->searchPartners(receiverName)).isEmpty());
}

TEST_F(PartnerCloudTest, OnlyTheReceiversAnswerReachesTheDonorAndAnAnswerIsFinal) {
    const QString id = sendFromDonor(4);
    // What one business pushes about the transfer, as its outbox would carry it.
    const auto pushAs = [&](SyncDevice& device, const QString& status) {
        device.activate();
        withTransaction(*AppDatabase::instance().database(), [&](SqlConnection& tx) {
            SyncOutboxRepository::instance().recordMutation(
                tx, "UPDATE", RowMap{{"id", id}, {"status", status}}, id, "partner_transfers");
        });
        ASSERT_TRUE(push().success);
    };
    const auto statusAt = [&](SyncDevice& device) {
        device.activate();
        EXPECT_TRUE(pull().success);
        return AppDatabase::instance()
            .database()
            ->queryValue("SELECT status FROM partner_transfers WHERE id = ?", {id})
            .toText();
    };

    pushAs(bystander, "rejected"); // not a side of the transfer
    pushAs(donor, "accepted");     // the donor does not answer its own transfer
    EXPECT_EQ(statusAt(receiver), "pending");
    EXPECT_EQ(statusAt(donor), "pending");
    bystander.activate();
    ASSERT_TRUE(pull().success);
    EXPECT_EQ(count("SELECT COUNT(*) FROM partner_transfers"), 0);

    receiver.activate();
    ASSERT_TRUE(partners->rejectTransfer(id, std::nullopt));
    settle();
    pushAs(donor, "pending");     // a stale copy does not take the answer back,
    pushAs(receiver, "accepted"); // nor does a second answer
    EXPECT_EQ(statusAt(receiver), "rejected");
    EXPECT_EQ(statusAt(donor), "rejected");
    EXPECT_DOUBLE_EQ(stock(), 10);
}

// Two tills of the receiver answer the same transfer before either has seen the other's answer. The
// cloud keeps the first; the late till keeps its own answer, sets the pulled one aside as a conflict,
// and neither shop's stock moves on it: the donor's stays out, the receiver holds the accepted batch.
TEST_F(PartnerCloudTest, ALateSecondAnswerIsSetAsideAndTheFirstAnswerHoldsInBothShops) {
    const QString id = sendFromDonor(4);
    ASSERT_TRUE(receiverTill.signIn(receiverEmail).success);
    ASSERT_TRUE(pull().success);
    receiver.activate();
    ASSERT_TRUE(pull().success);
    ASSERT_TRUE(partners->acceptTransfer(id, 80, 110)) << partners->error().value_or("").toStdString();
    settle();

    receiverTill.activate();
    ASSERT_TRUE(partners->rejectTransfer(id, "Not ordered")) << partners->error().value_or("").toStdString();
    settle();
    ASSERT_TRUE(pull().success);
    const auto status = [&] {
        return AppDatabase::instance()
            .database()
            ->queryValue("SELECT status FROM partner_transfers WHERE id = ?", {id})
            .toText();
    };
    EXPECT_EQ(status(), "rejected");
    const QList<SyncConflict> conflicts = SyncConflictRepository::instance().conflicts();
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts.first().rowId, id);
    EXPECT_EQ(conflicts.first().reason,
              "The transfer is already rejected here; a pulled row cannot make it accepted.");
    // The first till's batch reaches this one as any of the shop's batches does.
    EXPECT_DOUBLE_EQ(AppDatabase::instance()
                         .database()
                         ->queryValue("SELECT SUM(current_stock) FROM product_batches")
                         .toDouble(-1),
                     4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements WHERE type = 'transfer_restored'"), 0);

    donor.activate();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(pull().success);
        EXPECT_EQ(status(), "accepted");
        EXPECT_DOUBLE_EQ(stock(), 6);
        EXPECT_EQ(count("SELECT COUNT(*) FROM inventory_movements WHERE reference_id = ?", {id}), 1);
        EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
    }
    receiver.activate();
    ASSERT_TRUE(pull().success);
    EXPECT_EQ(status(), "accepted");
    EXPECT_EQ(SyncConflictRepository::instance().count(), 0);
}

// A donor pushes a number for its pending transfer as text, the form JSON gives an infinite number. One
// that is not finite is set aside at the receiver, whose copy stays as it was; any other number reaches
// the file, where the accept refuses what our own forms would; the reject works in every case.
TEST_F(PartnerCloudTest, APartnersNumberThatIsNotFiniteIsSetAsideAndEveryTransferCanBeRejected) {
    struct Case {
        const char* column;
        SqlValue pushed;
        // The receiver's value after its pull: the donor's first one when the row was set aside.
        double held;
        bool setAside;
        QString acceptRefusal; // empty: the accept is not tried
    };
    const QString notPositive = "The transfer's quantity must be greater than 0.";
    const QList<Case> cases{
        {"quantity", "inf", 1, true, {}},
        {"quantity", "-inf", 1, true, {}},
        {"quantity", " nan ", 1, true, {}},
        {"quantity", "1e999", 1, true, {}},
        {"mrp", "nan", 0, true, {}},
        {"remaining_stock", "inf", 1, true, {}},
        {"quantity", "12.5", 12.5, false, {}}, // a number as text is a number
        {"quantity", -500.0, -500, false, notPositive},
        {"quantity", "many", 0, false, notPositive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(c.column, c.pushed.toText()).toStdString());
        clock.advanceSeconds(1); // the newest transfer is listed first
        donor.activate();
        AppDatabase::instance().database()->execute("UPDATE product_batches SET mrp = 0 WHERE id = ?",
                                                    {batchId});
        const QString id = sendFromDonor(1);
        receiver.activate();
        ASSERT_TRUE(pull().success);
        ASSERT_EQ(count("SELECT COUNT(*) FROM partner_transfers WHERE id = ? AND status = 'pending'", {id}),
                  1);

        donor.activate();
        withTransaction(*AppDatabase::instance().database(), [&](SqlConnection& tx) {
            SyncOutboxRepository::instance().recordMutation(
                tx, "UPDATE", RowMap{{"id", id}, {c.column, c.pushed}}, id, "partner_transfers");
        });
        ASSERT_TRUE(push().success);
        receiver.activate();
        ASSERT_TRUE(pull().success);
        QStringList reasons;
        for (const SyncConflict& conflict : SyncConflictRepository::instance().conflicts())
            if (conflict.rowId == id)
                reasons.append(conflict.reason);
        EXPECT_EQ(reasons.join('\n'),
                  c.setAside
                      ? QStringLiteral("The value of partner_transfers.%1, \"%2\", is not a finite number.")
                            .arg(c.column, c.pushed.toText())
                      : QString());
        EXPECT_DOUBLE_EQ(
            AppDatabase::instance()
                .database()
                ->queryValue(QStringLiteral("SELECT %1 FROM partner_transfers WHERE id = ?").arg(c.column),
                             {id})
                .toDouble(-1),
            c.held);

        if (!c.acceptRefusal.isEmpty()) {
            EXPECT_FALSE(partners->acceptTransfer(id, 80, 110));
            EXPECT_EQ(partners->error().value_or(""), c.acceptRefusal);
        }
        ASSERT_TRUE(partners->rejectTransfer(id, "Wrong figures"))
            << partners->error().value_or("").toStdString();
        settle();
        EXPECT_EQ(count("SELECT COUNT(*) FROM partner_transfers WHERE id = ? AND status = 'rejected'", {id}),
                  1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM product_batches"), 0);
    }
}
