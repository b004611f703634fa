/*
 * Checks how a stock transfer changes the separate databases of two businesses: a send takes stock
 * from the donor's batch, an accept turns the pulled row into a product, batch and movement at the
 * receiver, and a rejection gives the donor its quantity back when the answer is merged. The
 * active business decides which database the repository and helpers use, so a row is read on one
 * side, the business is switched, and the row is merged as JSON on the other. Refusals are checked
 * for their sentence and for leaving the data unchanged. The last test checks the partner search
 * against a local HTTP server.
 */
#include "core/database/app_database.h"
#include "core/database/field_check.h"
#include "core/database/sql_connection.h"
#include "core/database/store_refusal.h"
#include "core/models/user_session.h"
#include "core/services/api_client.h"
#include "core/services/session_service.h"
#include "core/utils/number_format.h"
#include "features/inventory/data/stock_movement_posting.h"
#include "features/partnership/data/partner_repository.h"
#include "features/partnership/data/partner_transfer_error.h"
#include "features/product/data/product_repository.h"
#include "features/sync/data/sync_conflict_repository.h"
#include "features/sync/data/sync_outbox_repository.h"
#include "features/sync/services/sync_merge_engine.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/trickle_http_server.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
constexpr qint64 kDonor = 7;
constexpr qint64 kReceiver = 42;
// The tables compared before and after a refusal or an ignored pull. The conflict table is not
// among them, so a pulled row that is set aside does not count as a change here.
const QStringList kWrittenTables{"products", "product_batches", "inventory_movements", "partner_transfers",
                                 "sync_outbox"};

// Two businesses, each with its own file; a transfer row travels between them the way a pull brings it.
class PartnerRepositoryTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
        // The donor has to be active before the product is made, since the fixture writes to the
        // active database. The batch starts with 10 in stock at a selling price of 100 and 5 %
        // GST, and the figures in the tests below start from these.
        actAs(kDonor);
        product = CatalogueFixture::product(QStringLiteral("RICE"), 10, 100, 5);
        batchId = *product.batches.first().id;
    }

    // Switches the session and the database together; with just one of them changed, the
    // repository would act for one business on the other's rows. The name and phone come from the
    // number, so business 7 is "Shop 7" with "98-7", which later checks compare. Without a
    // business the session has no business_id and the database is switched to none, which is the
    // state of a user not yet tied to a shop.
    void actAs(std::optional<qint64> business) {
        QJsonObject user{{"id", 1},
                         {"business", QJsonObject{{"name", "Shop " + QString::number(business.value_or(0))},
                                                  {"phone", "98-" + QString::number(business.value_or(0))}}}};
        if (business)
            user.insert("business_id", *business);
        SessionService::instance().saveActiveSession(UserSession::fromLoginPayload("token", user));
        AppDatabase::instance().switchBusiness(business ? std::optional<QString>(QString::number(*business))
                                                        : std::nullopt);
    }

    std::shared_ptr<SqlConnection> db() { return AppDatabase::instance().database(); }

    RowMap transferRow(const QString& id) {
        return db()->query(QStringLiteral("SELECT * FROM partner_transfers WHERE id = ?"), {id}).value(0);
    }

    // The fallback of -1 keeps a batch that cannot be read from passing as one with a stock of 0,
    // which is a real result after the whole stock has left.
    double stockOf(const QString& batch) {
        return db()
            ->queryValue(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ?"), {batch})
            .toDouble(-1);
    }

    // The cloud hands `row` to the active business's pull.
    void pull(const RowMap& row) {
        // The row goes through JSON text and back, so the merge sees the value types a cloud
        // answer would give it and not the ones SQL returned.
        const QJsonObject json = QJsonDocument::fromJson(row.toJsonText().toUtf8()).object();
        SyncMergeEngine::instance().applyPullPayload(QJsonObject{{"partner_transfers", QJsonArray{json}}},
                                                     *db(), 0);
    }

    // Sends `quantity` from the donor and delivers the row to the receiver; the receiver is active after.
    QString sendToReceiver(double quantity) {
        const PartnerTransfer sent = repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId,
                                                                 quantity, 80.0, 110.0, "weekly");
        // Read before the switch: db() follows the active business, and the receiver's database
        // does not hold the row until the pull below puts it there.
        const RowMap row = transferRow(sent.id);
        actAs(kReceiver);
        pull(row);
        return sent.id;
    }

    // Runs the action and expects a refusal of the given type with exactly this sentence. An
    // exception of another type is not caught and fails the test. The tables are compared in the
    // database active at the call, so the caller must choose the business first. The comparison
    // shows that a refusal found late in the work leaves no half-written product, batch or outbox
    // row behind.
    template <class Refusal = PartnerTransferError>
    void expectRefused(const std::function<void()>& action, const QString& text) {
        const QString before = CatalogueFixture::contents(kWrittenTables);
        try {
            action();
            ADD_FAILURE() << "expected refusal: " << text.toStdString();
        } catch (const Refusal& error) {
            EXPECT_EQ(error.message(), text);
        }
        EXPECT_EQ(CatalogueFixture::contents(kWrittenTables), before);
    }

    PartnerRepository repository;
    Product product;
    QString batchId;
};

TEST_F(PartnerRepositoryTest, WholeStockMayLeaveButNotOneUnitMore) {
    // The limit lies between 10 and 11: a request for 11 is refused here, while the later send of
    // 10 goes through and leaves the batch at 0. The refusals come first because each one needs
    // the batch still full.
    expectRefused([&] { repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 11); },
                  "Insufficient stock in batch B-RICE. Available: 10.0, Requested: 11.0");
    for (const double bad : {0.0, -2.0})
        expectRefused([&] { repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, bad); },
                      "Transfer quantity must be greater than zero.");
    expectRefused(
        [&] { repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, "no-such-batch", 1); },
        "Source batch not found in your inventory.");
    expectRefused([&] { repository.initiateTransfer(kDonor, "Shop 7", std::nullopt, batchId, 1); },
                  "Stock cannot be transferred to your own business.");

    // The product made in SetUp has already queued rows of its own, so just those past this size
    // belong to the send.
    const qsizetype outboxBefore = CatalogueFixture::outboxRows().size();
    const PartnerTransfer sent = repository.initiateTransfer(kReceiver, "Shop 42", "99-42", batchId, 10);
    EXPECT_DOUBLE_EQ(stockOf(batchId), 0);
    EXPECT_TRUE(sent.isPending());
    EXPECT_EQ(sent.donor_business_id, kDonor);
    EXPECT_EQ(sent.donor_business_name, "Shop 7");
    EXPECT_EQ(sent.donor_business_phone, "98-7");
    EXPECT_EQ(sent.product_sku, "RICE");
    EXPECT_DOUBLE_EQ(sent.gst_rate, 5);
    EXPECT_DOUBLE_EQ(sent.transfer_cost_price, 80); // the batch's own prices when none are given
    EXPECT_DOUBLE_EQ(sent.suggested_selling_price, 100);

    const QList<RowMap> outbox = CatalogueFixture::outboxRows().mid(outboxBefore);
    ASSERT_EQ(outbox.size(), 3);
    QStringList written;
    for (const RowMap& row : outbox)
        written << row["operation"].toText() + " " + row["table_name"].toText();
    // The outbox order is checked as well as its content: the batch's new stock, then the movement
    // that explains it, then the transfer that the movement refers to.
    EXPECT_EQ(written, QStringList({"UPDATE product_batches", "INSERT inventory_movements",
                                    "INSERT partner_transfers"}));
    const RowMap out =
        db()->query("SELECT * FROM inventory_movements WHERE reference_id = ?", {sent.id}).value(0);
    EXPECT_EQ(out["type"].toText(), "transfer_out");
    EXPECT_EQ(out["adjustment_type"].toText(), "partner_transfer_out");
    EXPECT_EQ(out["remarks"].toText().toStdString(), "Stock transferred to partner business Shop 42");
    // The sent transfer is outgoing for the donor and not incoming, although both lists are read
    // from the same table of the same database.
    EXPECT_EQ(repository.getOutgoingTransfers().size(), 1);
    EXPECT_TRUE(repository.getIncomingTransfers().isEmpty());
}

TEST_F(PartnerRepositoryTest, AcceptingCreatesOrReusesTheProductWithItsBatchAndMovement) {
    struct Case {
        const char* name;
        // What the receiver already holds under the SKU: nothing, a live product, a deactivated one.
        std::function<std::optional<QString>()> prepare;
    };
    const QList<Case> cases{
        {"new product", [] { return std::optional<QString>(); }},
        {"live product", [] { return CatalogueFixture::product("RICE", 3).id; }},
        {"deactivated product",
         [] {
             const auto id = CatalogueFixture::product("RICE", 3).id;
             ProductRepository().deactivateProduct(*id);
             return id;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actAs(kReceiver);
        // Clears what the previous round's accept left at the receiver, going from the rows that
        // refer to others towards the products they refer to. The SKU is then held by whatever
        // prepare makes and by nothing else.
        for (const char* table : {"inventory_movements", "product_batches", "products"})
            db()->execute(QStringLiteral("DELETE FROM ") + table);
        // Has to run while the receiver is active, or the product would be made in the donor's
        // catalogue.
        const std::optional<QString> existing = c.prepare();
        actAs(kDonor);
        // Each round sends 4. Without the reset the batch would go from 10 to 6 to 2, and the
        // third send would be refused for lack of stock.
        db()->execute("UPDATE product_batches SET current_stock = 10 WHERE id = ?", {batchId});
        const QString id = sendToReceiver(4);
        // The alert count follows pending incoming transfers: 1 after the delivery, and 0 once the
        // transfer is accepted. Earlier rounds' transfers stay in the table as accepted and do not
        // add to it.
        EXPECT_EQ(repository.getAlertsCount(), 1);
        ASSERT_EQ(repository.getIncomingTransfers("pending").size(), 1);

        const PartnerTransfer accepted = repository.acceptTransfer(id, 80, 110);
        EXPECT_TRUE(accepted.isAccepted());
        EXPECT_EQ(repository.getAlertsCount(), 0);
        const RowMap row = transferRow(id);
        const QString productId = row["target_product_id"].toText();
        // With the SKU already held, live or deactivated, the accept must use that product's id
        // and not make a second product for the same SKU.
        if (existing) {
            EXPECT_EQ(productId, *existing);
        }
        const RowMap productRow = db()->query("SELECT * FROM products WHERE id = ?", {productId}).value(0);
        EXPECT_EQ(productRow["sku"].toText(), "RICE");
        // For the deactivated product this shows that the accept made it live again; in the other
        // two cases it was never marked deleted.
        EXPECT_TRUE(productRow["deleted_at"].isNull());
        const RowMap batch =
            db()->query("SELECT * FROM product_batches WHERE id = ?", {row["target_batch_id"]}).value(0);
        EXPECT_EQ(batch["product_id"].toText(), productId);
        EXPECT_DOUBLE_EQ(batch["current_stock"].toDouble(), 4);
        EXPECT_DOUBLE_EQ(batch["selling_price"].toDouble(), 110);
        EXPECT_EQ(batch["donor_id"].toText(), "7");
        const RowMap in =
            db()->query("SELECT * FROM inventory_movements WHERE reference_id = ?", {id}).value(0);
        EXPECT_EQ(in["type"].toText(), "transfer_in");
        EXPECT_EQ(in["batch_id"].toText(), row["target_batch_id"].toText());
        EXPECT_EQ(in["remarks"].toText(), "Received and accepted partner stock from Shop 7");
        // A second accept would add the 4 units again, so it is refused by status, and the table
        // comparison shows that no further batch or movement was written.
        expectRefused([&] { repository.acceptTransfer(id, 80, 110); }, "Transfer is already accepted.");
    }
}

// The partner's row is the partner's word only: each value the receiver's catalogue would take from it
// passes the receiver's own checks, or nothing at all is written.
TEST_F(PartnerRepositoryTest, AcceptingRefusesAPartnersValueOurOwnProductFormCouldNotWrite) {
    struct Case {
        const char* name;
        const char* column;
        QJsonValue value;
        QString refusal;
    };
    // The sentence lists the slabs, so a rate within 0 to 100 is still refused when it is not one
    // of them: 7 fails just as 250 does.
    const QString slabs = "The transfer's GST rate must be one of the GST rates of this business: 0.0%, "
                          "0.25%, 3.0%, 5.0%, 12.0%, 18.0%, 28.0%.";
    // Each case changes one value of an otherwise acceptable row, so the refusal can come from
    // that value alone. The limits are tried from both sides where there are two: a quantity of
    // -500 and of 0 is too low, 1e300 is too high; a cess of -40 is too low, 100.5 is just above
    // the top. The HSN code of 40000 digits is past the 32767 characters allowed.
    const QList<Case> cases{
        {"a negative quantity", "quantity", -500, "The transfer's quantity must be greater than 0."},
        {"no quantity", "quantity", 0, "The transfer's quantity must be greater than 0."},
        {"a quantity past the cap", "quantity", 1e300,
         "The transfer's quantity must not be more than 1000000000.0."},
        {"a GST rate that is no slab", "gst_rate", 7, slabs},
        {"a GST rate of 250 %", "gst_rate", 250, slabs},
        {"a negative cess", "cess_rate", -40, "The transfer's cess rate must not be negative."},
        {"a cess above 100 %", "cess_rate", 100.5, "The transfer's cess rate must not be more than 100.0%."},
        {"a negative MRP", "mrp", -1, "The transfer's MRP must not be negative."},
        {"an MRP past the cap", "mrp", 1e12,
         "The transfer's MRP must not be more than " + NumberFormat::money(FieldCheck::kMaxAmount) + "."},
        {"an unknown tax category", "tax_category", "LUXURY",
         "The transfer's tax category must be one of TAXABLE, NIL_RATED, EXEMPT, NON_GST, ZERO_RATED."},
        {"a blank tax category", "tax_category", " ",
         "The transfer's tax category must be one of TAXABLE, NIL_RATED, EXEMPT, NON_GST, ZERO_RATED."},
        {"an HSN code of two lines", "hsn_code", "1006\n3020",
         "The transfer's HSN code must be one line of text."},
        {"an HSN code with a control character", "hsn_code", QString("1006") + QChar(0x1b) + "[2J",
         "The transfer's HSN code must be one line of text."},
        {"an HSN code longer than the form's box", "hsn_code", QString(40000, '1'),
         "The transfer's HSN code must not be longer than 32767 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actAs(kDonor);
        db()->execute("UPDATE product_batches SET current_stock = 10 WHERE id = ?", {batchId});
        const PartnerTransfer sent =
            repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 4, 80.0, 110.0);
        // The partner's row as the cloud hands it over, one value changed.
        QJsonObject json = QJsonDocument::fromJson(transferRow(sent.id).toJsonText().toUtf8()).object();
        // The value is changed in the JSON after the send, so the donor's own checks never see it
        // and the receiver's accept has to find it.
        json.insert(c.column, c.value);
        actAs(kReceiver);
        SyncMergeEngine::instance().applyPullPayload(QJsonObject{{"partner_transfers", QJsonArray{json}}},
                                                     *db(), 0);
        // The merge takes the row in spite of its value and lists it as pending. The refusal below
        // therefore comes from the accept and not from the pull.
        ASSERT_EQ(repository.getIncomingTransfers("pending").size(), 1);
        expectRefused<StoreRefusal>([&] { repository.acceptTransfer(sent.id, 80, 110); }, c.refusal);
        EXPECT_EQ(transferRow(sent.id)["status"].toText(), "pending");
        // The refused transfer is still pending here, and the next round expects to find exactly
        // one pending transfer.
        db()->execute("DELETE FROM partner_transfers");
    }
}

// Only a taxable product bills tax, so a batch that would bill under any other category takes no rate:
// the category is the partner's for a new product, ours for a product of ours the SKU names.
TEST_F(PartnerRepositoryTest, AcceptingRefusesARateOnAGoodThatBillsNoTax) {
    struct Case {
        const char* name;
        const char* category; // the partner's
        double gst, cess;
        const char* ours; // the category of our product holding the SKU, none for no product
        QString refusal;  // none when the transfer is accepted
    };
    // The rate is judged against the category the batch would bill under. A TAXABLE row at 5 % is
    // refused when our product with that SKU is EXEMPT, while an EXEMPT row at 0 % is accepted
    // onto our TAXABLE product. Without a product of ours the partner's category decides, so
    // NIL_RATED with 5 % GST and NON_GST with 12 % cess are refused, and ZERO_RATED at no rate
    // passes.
    const QList<Case> cases{
        {"a nil-rated good with GST", "NIL_RATED", 5, 0, nullptr,
         "The transfer's GST rate must be 0: Nil-rated products carry no GST."},
        {"a non-GST good with cess", "NON_GST", 0, 12, nullptr,
         "The transfer's cess rate must be 0: Non-GST products carry no cess."},
        {"a taxed batch of our exempt product", "TAXABLE", 5, 0, "EXEMPT",
         "The transfer's GST rate must be 0: Exempt products carry no GST."},
        {"an untaxed batch of our taxable product", "EXEMPT", 0, 0, "TAXABLE", {}},
        {"a zero-rated good at no rate", "ZERO_RATED", 0, 0, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actAs(kReceiver);
        // Transfers are cleared too, because a refused one stays pending. Products must go so that
        // a case without one of ours really starts with the SKU free.
        for (const char* table : {"inventory_movements", "product_batches", "products", "partner_transfers"})
            db()->execute(QStringLiteral("DELETE FROM ") + table);
        if (c.ours) {
            // Made with no stock and a GST rate of 0, so its own rate cannot clash with the
            // category set next. The category is written with SQL since the fixture call takes
            // none.
            const Product mine = CatalogueFixture::product("RICE", 0, 100, 0);
            db()->execute("UPDATE products SET tax_category = ? WHERE id = ?", {c.ours, *mine.id});
        }
        actAs(kDonor);
        db()->execute("UPDATE product_batches SET current_stock = 10 WHERE id = ?", {batchId});
        const PartnerTransfer sent =
            repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 4, 80.0, 110.0);
        // The category and rates are set on the copy after the send, so the donor's database keeps
        // the 5 % it sent with and the receiver alone meets the changed figures.
        RowMap row = transferRow(sent.id);
        row.set("tax_category", c.category);
        row.set("gst_rate", c.gst);
        row.set("cess_rate", c.cess);
        actAs(kReceiver);
        pull(row);
        if (c.refusal.isEmpty()) {
            repository.acceptTransfer(sent.id, 80, 110);
            EXPECT_EQ(transferRow(sent.id)["status"].toText(), "accepted");
        } else {
            expectRefused<StoreRefusal>([&] { repository.acceptTransfer(sent.id, 80, 110); }, c.refusal);
            // A refusal must leave the transfer open, so that the receiver can still reject it.
            EXPECT_EQ(transferRow(sent.id)["status"].toText(), "pending");
        }
    }
}

TEST_F(PartnerRepositoryTest, AcceptingStoresThePartnersTaxAsOurOwnFormWould) {
    const PartnerTransfer sent =
        repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 4, 80.0, 110.0);
    RowMap row = transferRow(sent.id);
    // Padding and lower case are put right on the way into the catalogue: " exempt " is stored as
    // EXEMPT and " 10063020 " without its spaces.
    row.set("tax_category", " exempt ");
    // The donor's product is at 5 %, a rate that an exempt product cannot carry, so the row has to
    // be brought to 0 for the accept to go through.
    row.set("gst_rate", 0.0);
    row.set("hsn_code", " 10063020 ");
    // A null MRP is a value not given and not a price of 0; it has to reach the new batch still
    // null.
    row.set("mrp", SqlValue());
    actAs(kReceiver);
    pull(row);
    const PartnerTransfer accepted = repository.acceptTransfer(sent.id, 80, 110);
    const RowMap product =
        db()->query("SELECT * FROM products WHERE id = ?", {transferRow(accepted.id)["target_product_id"]})
            .value(0);
    EXPECT_EQ(product["tax_category"].toText(), "EXEMPT");
    EXPECT_EQ(product["hsn_code"].toText(), "10063020");
    EXPECT_DOUBLE_EQ(product["gst_rate"].toDouble(-1), 0);
    EXPECT_TRUE(db()->queryValue("SELECT mrp FROM product_batches WHERE id = ?",
                                 {transferRow(accepted.id)["target_batch_id"]})
                    .isNull());
}

TEST_F(PartnerRepositoryTest, ADeactivatedProductHoldingTheSkuIsNamedBeforeAcceptingBringsItBack) {
    actAs(kReceiver);
    const QString live = *CatalogueFixture::product("DAL").id;
    const QString gone = *CatalogueFixture::product("RICE").id;
    ProductRepository().deactivateProduct(gone);
    // The lookup also returns a deactivated product, with deletedAt set, so a caller can tell
    // before accepting that the product will come back. A live holder has no deletedAt, and a free
    // SKU gives no product at all.
    const std::optional<Product> deactivated = repository.productHoldingSku("RICE");
    ASSERT_TRUE(deactivated.has_value());
    EXPECT_EQ(deactivated->id, gone);
    EXPECT_EQ(deactivated->name, "Product RICE");
    EXPECT_TRUE(deactivated->deletedAt.has_value());
    const std::optional<Product> held = repository.productHoldingSku("DAL");
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->id, live);
    EXPECT_FALSE(held->deletedAt.has_value());
    EXPECT_FALSE(repository.productHoldingSku("NONE").has_value());

    actAs(kDonor);
    const QString id = sendToReceiver(4);
    repository.acceptTransfer(id, 80, 110);
    // The accept used the deactivated product's own id. The same lookup afterwards finds it
    // without deletedAt, which is how the return shows to a caller.
    EXPECT_EQ(transferRow(id)["target_product_id"].toText(), gone);
    const std::optional<Product> back = repository.productHoldingSku("RICE");
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->deletedAt.has_value());
}

TEST_F(PartnerRepositoryTest, OnlyTheReceiverAnswers) {
    const PartnerTransfer sent = repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 2);
    const QString refusal = "Only the receiving business can answer this transfer.";
    // The donor holds the row but may not answer it.
    expectRefused([&] { repository.acceptTransfer(sent.id, 1, 1); }, refusal);
    // The donor may not withdraw its transfer by rejecting it either: both answers ask for the
    // receiver's business, whoever holds the row.
    expectRefused([&] { repository.rejectTransfer(sent.id, "mine"); }, refusal);

    // Neither may a third business whose file has the row, nor a session without a business.
    const RowMap row = transferRow(sent.id);
    // The second value is a session with no business. It has to stay last, because the check after
    // the loop needs that session still active.
    for (const std::optional<qint64> other : {std::optional<qint64>(99), std::optional<qint64>()}) {
        actAs(other);
        // The row is put into this database first, so the refusal is about who asks. Without it
        // the answer would be "Transfer record not found." and the business check would not be
        // reached.
        pull(row);
        EXPECT_TRUE(repository.getIncomingTransfers().isEmpty());
        EXPECT_EQ(repository.getAlertsCount(), 0);
        expectRefused([&] { repository.acceptTransfer(sent.id, 1, 1); }, refusal);
    }
    // Still signed in without a business, left so by the last round of the loop: such a session
    // cannot send either.
    expectRefused([&] { repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 1); },
                  "Sign in to a business before transferring stock.");
    actAs(kReceiver);
    expectRefused([&] { repository.rejectTransfer("missing", std::nullopt); }, "Transfer record not found.");
}

TEST_F(PartnerRepositoryTest, RejectionReturnsTheDonorsOwnQuantityOnce) {
    const QString id = sendToReceiver(4);
    // The reason is given but holds a null string. It is stored as an empty one, and the donor's
    // remark further down ends in "Reason: " with nothing after it.
    const PartnerTransfer rejected = repository.rejectTransfer(id, QString());
    EXPECT_TRUE(rejected.isRejected());
    EXPECT_EQ(rejected.rejection_reason, "");
    RowMap row = transferRow(id);
    // The receiver's own rejected row coming back changes nothing there.
    pull(row);
    // A rejection writes no movement at the receiver, whose stock never held the goods, and
    // pulling its own rejected row back does not start a restore there.
    EXPECT_EQ(db()->queryValue("SELECT COUNT(*) FROM inventory_movements").toInteger(), 0);

    actAs(kDonor);
    EXPECT_DOUBLE_EQ(stockOf(batchId), 6);
    // A row claiming more than was sent restores only what our own stock-out took.
    row.set("quantity", 1000.0);
    pull(row);
    // The same answer can be delivered more than once. The second pull has to find the restore of
    // the first, or the stock would rise to 14.
    pull(row);
    EXPECT_DOUBLE_EQ(stockOf(batchId), 10);
    const QList<RowMap> restores = db()->query(
        "SELECT * FROM inventory_movements WHERE reference_id = ? AND type = 'transfer_restored'", {id});
    ASSERT_EQ(restores.size(), 1);
    EXPECT_DOUBLE_EQ(restores.first()["quantity"].toDouble(), 4);
    EXPECT_EQ(restores.first()["remarks"].toText().toStdString(),
              "Stock restored: Transfer rejected by partner Shop 42. Reason: ");
    // The donor's copy has taken over the answer as well, so the transfer moves from the pending
    // list to the rejected one along with the stock coming back.
    EXPECT_EQ(repository.getOutgoingTransfers("rejected").size(), 1);
    EXPECT_TRUE(repository.getOutgoingTransfers("pending").isEmpty());
}

// A file merged by an earlier version may hold a partner's infinite number, which the outbox cannot
// send: either answer is refused with a sentence and nothing is written, until the partner's next copy.
TEST_F(PartnerRepositoryTest, AnInfiniteNumberKeptFromAnEarlierVersionIsNamedWhenAnswering) {
    const QString id = sendToReceiver(4);
    actAs(kDonor);
    // The donor's copy still has finite numbers. It is kept as the partner's next copy, which
    // mends the row at the end of the test.
    const RowMap sent = transferRow(id);
    actAs(kReceiver);
    struct Case {
        const char* column;
        double value;
        QString refusal;
    };
    const QList<Case> cases{
        {"remaining_stock", qInf(),
         "The transfer's remaining stock is not a finite number; it can be answered once the partner "
         "sends the transfer again."},
        {"transfer_cost_price", -qInf(),
         "The transfer's transfer cost price is not a finite number; it can be answered once the partner "
         "sends the transfer again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Written with SQL because the test needs the number already in the table. The first
        // round's infinite remaining stock is still there in the second, so the row then holds two
        // such numbers and the refusal is expected to name the transfer cost price.
        db()->execute(QStringLiteral("UPDATE partner_transfers SET %1 = ? WHERE id = ?").arg(c.column),
                      {c.value, id});
        // The file's contents cannot be printed as JSON now; what an answer writes is counted instead.
        const auto written = [&] {
            // Adds up the rows an answer could write: outbox entries, products, batches,
            // movements, and transfers no longer pending. An accept or a reject that went through
            // would raise the sum, so an equal sum means that neither did.
            return db()
                ->queryValue("SELECT (SELECT COUNT(*) FROM sync_outbox) + (SELECT COUNT(*) FROM products) + "
                             "(SELECT COUNT(*) FROM product_batches) + (SELECT COUNT(*) FROM "
                             "inventory_movements) + (SELECT COUNT(*) FROM partner_transfers WHERE status <> "
                             "'pending')")
                .toInteger();
        };
        const qint64 before = written();
        // Gives an empty text when the answer is not refused, which cannot equal the sentences
        // above, so an answer that goes through fails the comparison.
        const auto refusalOf = [](const std::function<void()>& answer) {
            try {
                answer();
            } catch (const PartnerTransferError& error) {
                return error.message();
            }
            return QString();
        };
        EXPECT_EQ(refusalOf([&] { repository.rejectTransfer(id, QString("Wrong figures")); }), c.refusal);
        EXPECT_EQ(refusalOf([&] { repository.acceptTransfer(id, 80, 110); }), c.refusal);
        EXPECT_EQ(written(), before);
    }
    // The pulled copy replaces both infinite numbers while the transfer is still pending, and the
    // same reject that was refused above now succeeds.
    pull(sent);
    EXPECT_TRUE(repository.rejectTransfer(id, QString("Wrong figures")).isRejected());
}

// A decided transfer stays decided in both files whatever the other side pushes after: no restore for
// the donor of an accepted transfer, no second answer for the receiver, and the row set aside.
TEST_F(PartnerRepositoryTest, AnAnswerPulledBackChangesNeitherSidesStock) {
    const QString id = sendToReceiver(4);
    repository.acceptTransfer(id, 80, 110);
    const RowMap accepted = transferRow(id);
    const QString receiverBatch = accepted["target_batch_id"].toText();

    actAs(kDonor);
    pull(accepted);
    // The accepted answer leaves the donor at 10 less 4. The same 6 must hold after both later
    // pulls, since a restore would show as 10.
    EXPECT_DOUBLE_EQ(stockOf(batchId), 6);
    for (const char* status : {"rejected", "pending"}) {
        SCOPED_TRACE(status);
        // The receiver's accepted row with its status changed, once to the other answer and once
        // back to pending. The rest, including the target product and batch, stays as accepted.
        RowMap hostile = accepted;
        hostile.set("status", QString::fromLatin1(status));
        hostile.set("rejection_reason", "changed our mind");

        // The receiver's own answer taken back reaches the donor: its stock stays with the receiver.
        actAs(kDonor);
        const QString before = CatalogueFixture::contents(kWrittenTables);
        pull(hostile);
        // The whole content is compared and not the stock alone, so a changed rejection reason, an
        // added movement or a new outbox row would show too.
        EXPECT_EQ(CatalogueFixture::contents(kWrittenTables), before);
        EXPECT_DOUBLE_EQ(stockOf(batchId), 6);
        EXPECT_EQ(transferRow(id)["status"].toText(), "accepted");

        // The donor's stale copy reaches the receiver: the transfer cannot be answered a second time.
        actAs(kReceiver);
        pull(hostile);
        EXPECT_EQ(transferRow(id)["status"].toText(), "accepted");
        EXPECT_EQ(repository.getAlertsCount(), 0);
        expectRefused([&] { repository.acceptTransfer(id, 80, 110); }, "Transfer is already accepted.");
        // The batch made by the accept keeps its 4 units and stays the only one: the pulled status
        // neither takes the goods away nor lets them be added again.
        EXPECT_DOUBLE_EQ(stockOf(receiverBatch), 4);
        EXPECT_EQ(db()->queryValue("SELECT COUNT(*) FROM product_batches").toInteger(), 1);
        const QList<SyncConflict> conflicts = SyncConflictRepository::instance().conflicts();
        // One entry is expected in both rounds, so the second refused pull of this row must not
        // leave a second entry for it in the list.
        ASSERT_EQ(conflicts.size(), 1);
        EXPECT_EQ(conflicts.first().table, "partner_transfers");
        EXPECT_EQ(conflicts.first().rowId, id);
    }
}

// A donor's file may hold its rejected transfer and its own stock-out with no restore: an earlier version
// wrote none when it met the transfer already rejected, or the answer came a page before the stock-out
// (the two went up in different pushes). A later page mends it, once, and never an accepted transfer or
// another business's.
TEST_F(PartnerRepositoryTest, ARejectedTransferHeldWithoutItsRestoreGetsItOnceAtALaterPage) {
    // What one pulled page brings: nothing, the rejected transfer, the donor's stock-out movement,
    // or both together.
    enum Page { Empty, Rejection, StockOut, Both };
    struct Case {
        const char* name;
        const char* held; // the file's copy after the send, none for no copy and no stock-out
        qint64 donor;     // the donor the copies name
        QList<Page> pages;
        QList<std::pair<double, int>> after; // the batch's stock and the restores after each page
    };
    // In the second case the rejection comes first, with nothing yet to give back, so the stock
    // stays at 10 with no restore. The stock-out on the next page takes 4 and the same page gives
    // them back, which ends at 10 with one restore. In the first case the database starts at 6,
    // and even an empty page brings it to 10. The last two cases stay at 6, because one transfer
    // is accepted and the other names donor 99.
    const Case cases[] = {
        {"held rejected by an earlier version",
         "rejected",
         kDonor,
         {Empty, Rejection, Empty},
         {{10, 1}, {10, 1}, {10, 1}}},
        {"rejection pulled before the stock-out",
         nullptr,
         kDonor,
         {Rejection, StockOut, Both, Empty},
         {{10, 0}, {10, 1}, {10, 1}, {10, 1}}},
        {"held accepted", "accepted", kDonor, {Empty, Empty}, {{6, 0}, {6, 0}}},
        {"another business's rejected transfer", "rejected", 99, {Empty, Rejection}, {{6, 0}, {6, 0}}},
    };
    const auto json = [](const RowMap& row) {
        return QJsonDocument::fromJson(row.toJsonText().toUtf8()).object();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table :
             {"sync_conflicts", "sync_outbox", "inventory_movements", "partner_transfers"})
            db()->execute(QStringLiteral("DELETE FROM ") + table);
        // Deleting movements does not change the stock stored on the batch. The recalculation
        // brings it back to 10, so each case starts from the same figure before it sends 4.
        SyncMergeEngine::instance()._recalculateBatchStock(*db(), batchId);
        const PartnerTransfer sent =
            repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 4);
        RowMap answer = transferRow(sent.id);
        answer.set("donor_business_id", c.donor);
        answer.set("status", "rejected");
        answer.set("rejection_reason", "Damaged");
        // Read now because the branch for a case without a held copy deletes the movement, and a
        // later page has to deliver it.
        const RowMap stockOut =
            db()->query("SELECT * FROM inventory_movements WHERE reference_id = ?", {sent.id}).value(0);
        if (c.held) {
            // The status is written past the merge, so nothing reacts to it and no restore is
            // made. That leaves the state under test: a decided transfer and its stock-out, with
            // the batch at 6.
            const QString held = QString::fromLatin1(c.held);
            db()->execute("UPDATE partner_transfers SET status = ?, donor_business_id = ?, rejection_reason "
                          "= ? WHERE id = ?",
                          {held, c.donor, held == "rejected" ? SqlValue("Damaged") : SqlValue(), sent.id});
        } else {
            // Takes the donor back to a database that knows nothing of the send. The stock is
            // recalculated to 10, as no stock-out is held any more.
            db()->execute("DELETE FROM partner_transfers");
            db()->execute("DELETE FROM inventory_movements");
            SyncMergeEngine::instance()._recalculateBatchStock(*db(), batchId);
        }
        // The send queued rows of its own. With them gone, what is pending later was written by
        // the pages alone.
        db()->execute("DELETE FROM sync_outbox");

        for (int i = 0; i < c.pages.size(); ++i) {
            QJsonObject page;
            if (c.pages[i] == Rejection || c.pages[i] == Both)
                page.insert("partner_transfers", QJsonArray{json(answer)});
            if (c.pages[i] == StockOut || c.pages[i] == Both)
                page.insert("inventory_movements", QJsonArray{json(stockOut)});
            // An empty page is applied as well, since the search for rejected transfers without a
            // restore runs at the end of a page and does not depend on what the page held.
            SyncMergeEngine::instance().applyPullPayload(page, *db(), 0);
            SCOPED_TRACE(i);
            const QList<RowMap> restores = db()->query(
                "SELECT * FROM inventory_movements WHERE reference_id = ? AND type = 'transfer_restored'",
                {sent.id});
            EXPECT_DOUBLE_EQ(stockOf(batchId), c.after[i].first);
            EXPECT_EQ(restores.size(), c.after[i].second);
            // A restore queues one outbox row, which takes it to the donor's other devices. Later
            // pages must not queue it again, so the count stays equal to the number of restores.
            EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), restores.size());
            if (restores.size() == 1) {
                EXPECT_DOUBLE_EQ(restores.first()["quantity"].toDouble(), 4);
                EXPECT_EQ(restores.first()["remarks"].toText().toStdString(),
                          "Stock restored: Transfer rejected by partner Shop 42. Reason: Damaged");
            }
        }
    }
}

TEST_F(PartnerRepositoryTest, RejectedRowOfAnotherDonorRestoresNothing) {
    const PartnerTransfer sent = repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 3);
    RowMap row = transferRow(sent.id);
    row.set("status", "rejected");
    // The stock-out of 3 is in this database, so a restore would have something to give back. The
    // donor named in the row is not the active business, and that alone keeps the stock at 7.
    row.set("donor_business_id", qint64(99));
    pull(row);
    EXPECT_DOUBLE_EQ(stockOf(batchId), 7);
}

// A restore another version or device wrote with another reference type is the transfer's restore all
// the same: the end-of-page sweep does not hand the transfer to the restore again, the restore itself
// writes none, and neither reads the movements one by one to find that out.
TEST_F(PartnerRepositoryTest, ARestoreOfAnyReferenceTypeIsTheTransfersRestore) {
    // Either mark is enough to make a movement the restore: the second case has it in the
    // adjustment type alone, the third in the type alone with no reference type.
    const struct Case {
        const char* name;
        SqlValue referenceType;
        const char* type;
        const char* adjustmentType;
    } cases[] = {
        {"written here", QStringLiteral("partner_transfer"), "transfer_restored",
         "partner_transfer_restored"},
        {"as an adjustment", QStringLiteral("adjustment"), "adjustment", "partner_transfer_restored"},
        {"without a reference type", SqlValue(), "transfer_restored", ""},
        {"as a transfer", QStringLiteral("transfer"), "transfer_restored", "partner_transfer_restored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"sync_outbox", "inventory_movements", "partner_transfers"})
            db()->execute(QStringLiteral("DELETE FROM ") + table);
        SyncMergeEngine::instance()._recalculateBatchStock(*db(), batchId);
        const PartnerTransfer sent =
            repository.initiateTransfer(kReceiver, "Shop 42", std::nullopt, batchId, 4);
        // Set with SQL so that the merge does not write a restore of its own. The movement
        // inserted next is then the one restore the checks can find.
        db()->execute("UPDATE partner_transfers SET status = 'rejected' WHERE id = ?", {sent.id});
        db()->execute("INSERT INTO inventory_movements (id, product_id, batch_id, type, reference_id, "
                      "reference_type, adjustment_type, quantity, date) VALUES ('R', ?, ?, ?, ?, ?, ?, 4, "
                      "'2026-03-15')",
                      {*product.id, batchId, QString::fromLatin1(c.type), sent.id, c.referenceType,
                       QString::fromLatin1(c.adjustmentType)});
        db()->execute("DELETE FROM sync_outbox");

        QStringList handed;
        // Puts a recorder in place of the real restore, so the test sees which transfers the end
        // of a page hands over. An empty list shows that the search itself passed over this one,
        // and not that the restore was called and did nothing.
        SyncMergeEngine::instance().setRejectedTransferRestore(
            [&](SqlConnection&, const RowMap&, const QString& id, SyncMergeEngine::TouchedBatches&) {
                handed.append(id);
            });
        SyncMergeEngine::instance().applyPullPayload(QJsonObject(), *db(), 0);
        EXPECT_EQ(handed, QStringList());
        // The engine is shared and the recorder refers to a list local to this round, so the real
        // restore has to be put back before anything else is merged.
        PartnerRepository::installSyncRestore();

        EXPECT_TRUE(StockMovementPosting::transferRestored(*db(), sent.id));
        // SQLite's own plan for the lookup is read back, one step a line. The index must be named
        // in it, otherwise the question would be answered by going through the movements, at a
        // cost that grows with them.
        QString plan;
        for (const RowMap& step : db()->query(
                 "EXPLAIN QUERY PLAN SELECT " + StockMovementPosting::transferRestoredSql("?"), {sent.id}))
            plan += step.value("detail").toText() + "\n";
        EXPECT_TRUE(plan.contains("USING INDEX derived_inventory_movements_restores")) << plan.toStdString();
        SyncMergeEngine::TouchedBatches touched;
        // Called directly, past the search that would have skipped this transfer, to show that the
        // restore looks for an existing one itself and writes neither a movement nor an outbox
        // row.
        PartnerRepository::restoreRejectedTransfer(*db(), transferRow(sent.id), sent.id, touched);
        EXPECT_EQ(
            db()->queryValue("SELECT COUNT(*) FROM inventory_movements WHERE reference_id = ?", {sent.id})
                .toInteger(),
            2); // the stock-out and the restore
        EXPECT_EQ(SyncOutboxRepository::instance().pendingCount(), 0);
    }
}
} // namespace

TEST_F(PartnerRepositoryTest, SearchSendsTheQueryAsAUriComponentAndTrustsOnlyAWellFormedAnswer) {
    TrickleHttpServer cloud;
    preferences.setString(ApiClient::baseUrlKey, cloud.baseUrl());
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        QByteArray contentType;
        QList<qint64> ids;
    };
    // One bad element or a name of the wrong type empties the whole answer, even when other
    // elements are well formed. An id such as "4.2" is the exception: the business stays in the
    // list with id 0. A null name is accepted. The byte e9 is a letter in Latin-1 but not valid
    // UTF-8 on its own, so the same body gives one business under the unknown charset and none
    // under utf-8.
    const QList<Case> cases{
        {"two partners, one id as text",
         200,
         R"({"data":[{"id":42,"name":"Bala"},{"id":"43","name":null}]})",
         "application/json",
         {42, 43}},
        {"an id that is not a whole number", 200, R"({"data":[{"id":"4.2"}]})", "application/json", {0}},
        {"not found", 404, R"({"data":[{"id":1}]})", "application/json", {}},
        {"no data", 200, R"({"status":"success"})", "application/json", {}},
        {"data that is not a list", 200, R"({"data":{"id":1}})", "application/json", {}},
        {"one element that is not an object", 200, R"({"data":[{"id":1},7]})", "application/json", {}},
        {"a name that is not text", 200, R"({"data":[{"id":1},{"id":2,"name":5}]})", "application/json", {}},
        {"an error page", 200, "<html>busy</html>", "text/html", {}},
        {"a charset this program does not know reads as Latin-1",
         200,
         "{\"data\":[{\"id\":5,\"name\":\"Caf\xe9\"}]}",
         "application/json; charset=x-shop-1",
         {5}},
        {"bytes not valid in the named charset",
         200,
         "{\"data\":[{\"id\":5,\"name\":\"Caf\xe9\"}]}",
         "application/json; charset=utf-8",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The search is started without waiting for it, because the server answers only further
        // down; waiting here would block the test. The query has characters that need care in a
        // URI: the spaces and the ampersand are encoded, since a bare ampersand would end the
        // parameter, while the apostrophe and the brackets stay as they are.
        QCoro::Task<QList<PartnerBusiness>> search = repository.searchPartners("Tea & Co's (1)");
        ASSERT_TRUE(cloud.waitForRequest());
        EXPECT_TRUE(
            cloud.requestHead().startsWith("GET /partners/search?query=Tea%20%26%20Co's%20(1) HTTP/1.1"))
            << cloud.requestHead().toStdString();
        // The request has been read and checked by now, so this releases the search, and the wait
        // below can finish with what it made of the answer.
        cloud.answer(c.status, c.body, c.contentType);
        QList<qint64> ids;
        for (const PartnerBusiness& business : QCoro::waitFor(search))
            ids.append(business.id);
        EXPECT_EQ(ids, c.ids);
    }
}
