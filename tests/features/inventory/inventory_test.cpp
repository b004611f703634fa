/*
 * Checks stock adjustments and the movement log against a real SQL database, through the
 * repository and through the provider on top of it. Each test starts from one product whose batch
 * holds 3 units. Adjustments go in through the repository or provider, and their effect is read
 * back with plain SQL from the batch, movement and outbox tables. Listing tests insert movement
 * rows directly, then compare what the repository returns and what the provider totals. Provider
 * reads finish later, so a test must wait for them before looking at the list or totals.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "core/database/store_refusal.h"
#include "core/models/row_type_error.h"
#include "features/inventory/data/inventory_repository.h"
#include "features/inventory/data/stock_adjustment.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

namespace {
// These names become the keys of the row compared whole in the first test, so a column added here
// also needs an expected value there. The condition column is left out and queried separately.
const QString kMovementColumns = QStringLiteral(
    "id, product_id, batch_id, type, reference_id, reference_type, adjustment_type, adjustment_direction, "
    "approval_status, approved_by, approved_at, quantity, remarks, date, user_id, created_at, updated_at, "
    "deleted_at");

class InventoryTest : public PlatformFixture {
protected:
    // The base set-up has to come first, because the database handle and the catalogue rows are
    // taken from what it prepares. The 3 is the opening stock that the expected figures below
    // start from.
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
        product = CatalogueFixture::product(QStringLiteral("SKU-1"), 3);
        batchId = *product.batches.first().id;
    }

    // The direction is passed on exactly as given, so tests can also send values other than "in"
    // and "out".
    StockAdjustment adjustment(const QString& direction, double quantity,
                               std::optional<QString> remarks = {}) {
        return {*product.id, batchId, direction, quantity, remarks};
    }
    // Reads the stored figure directly, so a stock check does not depend on the repository under
    // test.
    double stock() {
        return db
            ->queryValue(QStringLiteral("SELECT current_stock FROM product_batches WHERE id = ?"), {batchId})
            .real();
    }
    // A movement as another writer (sale, return, purchase) leaves it.
    void movement(const QString& type, const QString& direction, double quantity, const QString& batch,
                  const QString& productId, const QString& remarks = QString()) {
        // Moving the clock gives every row its own id, built from the milliseconds, and a later
        // created_at than the row before. The newest-first order expected from the listing rests
        // on this.
        clock.advanceMs(1);
        // Writes the movement alone: current_stock is not touched here, and the batch or product
        // id may name a row that does not exist. A null remarks string is stored as SQL NULL, not
        // as empty text.
        db->execute(
            QStringLiteral(
                "INSERT INTO inventory_movements (id, product_id, batch_id, type, adjustment_direction, "
                "quantity, remarks, date, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, '2026-01-01', ?)"),
            {QStringLiteral("M%1").arg(clock.nowMs()), productId, batch, type, direction, quantity,
             remarks.isNull() ? SqlValue() : SqlValue(remarks), clock.nowMs()});
    }
    // Reduces a listing to its types in order. In the listing test each row that should appear has
    // a different type, so the type is enough to identify it.
    static QStringList types(const QList<InventoryMovementWithDetails>& list) {
        QStringList t;
        for (const auto& m : list)
            t << m.movement.type;
        return t;
    }

    std::shared_ptr<SqlConnection> db;
    InventoryRepository repository;
    Product product;
    QString batchId;
};
} // namespace

TEST_F(InventoryTest, AdjustmentWritesTheMovementAndTheNewStockWithTwoOutboxRowsInOrder) {
    clock.setNow(QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
    const qint64 now = clock.nowMs();
    // Outbox rows already present after set-up are counted first, so that only those added by the
    // adjustment are examined.
    const qsizetype before = CatalogueFixture::outboxRows().size();
    repository.recordAdjustment(adjustment(QStringLiteral("in"), 2.5, QStringLiteral("  audit count ")));

    // 3 + 2.5 = 5.5. These values are exact in binary, so comparing doubles for equality is sound.
    EXPECT_EQ(stock(), 5.5);
    const RowMap written =
        db->query(QStringLiteral("SELECT %1 FROM inventory_movements").arg(kMovementColumns)).value(0);
    // The id is generated during the write, so it is taken from the stored row and then reused to
    // check the outbox entry.
    const QString id = written.value("id").text();
    // Comparing the whole row also pins the columns that must stay null. The remarks lose their
    // outer spaces, and the approval, creation and update times all equal the one clock reading.
    EXPECT_EQ(written, (RowMap{{"id", id},
                               {"product_id", *product.id},
                               {"batch_id", batchId},
                               {"type", "adjustment"},
                               {"reference_id", nullptr},
                               {"reference_type", "manual_adjustment"},
                               {"adjustment_type", "manual"},
                               {"adjustment_direction", "in"},
                               {"approval_status", "approved"},
                               {"approved_by", nullptr},
                               {"approved_at", now},
                               {"quantity", 2.5},
                               {"remarks", "audit count"},
                               {"date", "2026-03-09"},
                               {"user_id", nullptr},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", nullptr}}));
    EXPECT_TRUE(db->queryValue(QStringLiteral("SELECT condition FROM inventory_movements")).isNull());

    const auto outbox = CatalogueFixture::outboxRows().mid(before);
    ASSERT_EQ(outbox.size(), 2);
    // The movement is queued before its batch, and its payload must match the JSON of the row as
    // it was stored.
    EXPECT_EQ(outbox[0], (RowMap{{"table_name", "inventory_movements"},
                                 {"row_id", id},
                                 {"operation", "INSERT"},
                                 {"payload", written.toJsonText()}}));
    // The batch payload carries the resulting stock, 5.5, not the change of 2.5, and shares the
    // movement's timestamp.
    const RowMap batchPayload{{"id", batchId}, {"current_stock", 5.5}, {"updated_at", now}};
    EXPECT_EQ(outbox[1], (RowMap{{"table_name", "product_batches"},
                                 {"row_id", batchId},
                                 {"operation", "UPDATE"},
                                 {"payload", batchPayload.toJsonText()}}));
}

TEST_F(InventoryTest, AdjustmentDirectionsRemarksAndRefusalsTable) {
    struct Case {
        const char* name;
        QString direction;
        double quantity;
        std::optional<QString> remarks;
        double stockAfter;
        QString refusal; // empty: accepted
        SqlValue storedRemarks;
    };
    // The cases share one batch and depend on their order: stock runs 3, 0, 4, 3 and then stays at
    // 3 through both refusals. "IN" is not "in", so it subtracts: 4 - 1 = 3. Blank remarks are
    // stored as NULL. The refusal text shows the stock that would have resulted, with one decimal:
    // 3 - 5 gives -2.0.
    const Case cases[] = {
        {"out to exactly zero", "out", 3, QStringLiteral("   "), 0, {}, SqlValue()},
        {"in from zero", "in", 4, std::nullopt, 4, {}, SqlValue()},
        {"anything but \"in\" takes away", "IN", 1, QStringLiteral("x"), 3, {}, "x"},
        {"out below zero",
         "out",
         5,
         QStringLiteral("no"),
         3,
         QStringLiteral("Adjustment would cause negative stock (-2.0)"),
         {}},
        {"fraction below zero",
         "out",
         3.5,
         std::nullopt,
         3,
         QStringLiteral("Adjustment would cause negative stock (-0.5)"),
         {}},
    };
    const QStringList tables{"product_batches", "inventory_movements", "sync_outbox"};
    for (const Case& c : cases) {
        const QString before = CatalogueFixture::contents(tables);
        if (c.refusal.isEmpty()) {
            repository.recordAdjustment(adjustment(c.direction, c.quantity, c.remarks));
            // Descending rowid puts the row just inserted first; the loop does not move the clock,
            // so created_at is not relied on for order.
            EXPECT_EQ(
                db->queryValue(QStringLiteral("SELECT remarks FROM inventory_movements ORDER BY rowid DESC")),
                c.storedRemarks)
                << c.name;
        } else {
            try {
                repository.recordAdjustment(adjustment(c.direction, c.quantity, c.remarks));
                ADD_FAILURE() << c.name << ": accepted";
            } catch (const StoreRefusal& e) {
                EXPECT_EQ(e.message(), c.refusal) << c.name;
            }
            // A refusal must leave no trace: no movement, no outbox row and no change to the
            // batch.
            EXPECT_EQ(CatalogueFixture::contents(tables), before) << c.name;
        }
        EXPECT_EQ(stock(), c.stockAfter) << c.name;
    }

    try {
        repository.recordAdjustment({*product.id, QStringLiteral("NOPE"), QStringLiteral("in"), 1, {}});
        ADD_FAILURE() << "a missing batch was adjusted";
    } catch (const StoreRefusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Batch ID NOPE not found"));
    }
}

TEST_F(InventoryTest, AdjustmentRollsBackWholeWhenTheBatchUpdateFails) {
    const QStringList tables{"product_batches", "inventory_movements", "sync_outbox"};
    // The two triggers stop the work at different depths. The first fails on the batch update
    // itself, the second only when the batch's outbox row is queued, which comes after the
    // movement's own outbox row.
    const char* triggers[] = {
        "CREATE TRIGGER refuse BEFORE UPDATE ON product_batches BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox WHEN NEW.table_name = 'product_batches' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END",
    };
    for (const char* trigger : triggers) {
        const QString before = CatalogueFixture::contents(tables);
        db->execute(QString::fromLatin1(trigger));
        // A new provider for each trigger means an error left from the previous round cannot
        // satisfy the check.
        InventoryProvider provider;
        EXPECT_FALSE(provider.submitAdjustment(adjustment(QStringLiteral("out"), 1)));
        EXPECT_EQ(provider.error(), QStringLiteral("Stock adjustment failed: refused")) << trigger;
        // Both triggers have the same name, so this one must go before the next round creates its
        // own. The checks above are non-fatal, which lets a failing round still reach this line.
        db->execute(QStringLiteral("DROP TRIGGER refuse"));
        EXPECT_EQ(CatalogueFixture::contents(tables), before) << trigger;
    }
}

TEST_F(InventoryTest, ProviderSubmitsReloadsAndPrefixesRefusals) {
    InventoryProvider provider;
    // Nothing has asked for a load yet: constructing the provider starts the first one.
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_TRUE(provider.movements().isEmpty());
    EXPECT_EQ(provider.typeFilter(), QStringLiteral("all"));
    EXPECT_EQ(provider.totalInwardQty(), 0.0);
    EXPECT_EQ(provider.totalOutwardQty(), 0.0);
    EXPECT_EQ(provider.totalAdjustmentsCount(), 0);

    // Taking out all 3 units is allowed, and success reloads the list without a call to
    // loadMovements.
    EXPECT_TRUE(provider.submitAdjustment(adjustment(QStringLiteral("out"), 3)));
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(provider.movements().size(), 1);
    EXPECT_EQ(stock(), 0.0);

    EXPECT_FALSE(provider.submitAdjustment(adjustment(QStringLiteral("out"), 2)));
    // A refusal by the store gets "Exception: " after the provider's prefix, whereas the database
    // error in the rollback test follows the prefix directly.
    EXPECT_EQ(
        provider.error(),
        QStringLiteral("Stock adjustment failed: Exception: Adjustment would cause negative stock (-2.0)"));
    // A refused adjustment keeps the list already loaded; the error stays until the next load
    // clears it.
    EXPECT_EQ(provider.movements().size(), 1);
    EXPECT_EQ(stock(), 0.0);
    provider.loadMovements();
    ASSERT_TRUE(waitForDatabaseReads());
    EXPECT_FALSE(provider.error().has_value());
}

TEST_F(InventoryTest, ListingFiltersSearchesAndCountsTable) {
    const Product other = CatalogueFixture::product(QStringLiteral("OIL-5"));
    const ProductBatch oilLot = CatalogueFixture::addBatch(other, QStringLiteral("LOT-77"), 1);
    movement("purchase", "in", 10, *oilLot.id, *other.id,
             QStringLiteral("Purchase Invoice P-1 (Batch: LOT-77)"));
    movement("sale", "out", 2, batchId, *product.id, QStringLiteral("POS GST Sale Invoice INV-1"));
    movement("sales_return", "in", 1, batchId, *product.id,
             QStringLiteral("Credit Note CN-1 (Condition: damaged)"));
    // The batch does not exist but the product does, so this row is still listed, with "Primary"
    // in place of a batch number.
    movement("transfer_in", "in", 4, QStringLiteral("GONE-BATCH"), *other.id);
    movement("adjustment", "out", 0.5, batchId, *product.id, QStringLiteral("broken jar"));
    movement("sale", "out", 9, batchId, QStringLiteral("GONE-PRODUCT")); // product row missing: never listed
    // Has deleted_at set and must stay out of every listing; if it leaked in, a second "sale"
    // would appear.
    db->execute(
        QStringLiteral("INSERT INTO inventory_movements (id, product_id, type, quantity, date, created_at, "
                       "deleted_at) VALUES ('DEL', ?, 'sale', 1, '2026-01-01', 1, 1)"),
        {*product.id});

    const auto all = repository.getMovements(QString(), QStringLiteral("all"));
    EXPECT_EQ(types(all), (QStringList{"adjustment", "transfer_in", "sales_return", "sale", "purchase"}));
    EXPECT_EQ(all[1].batchNumber, QStringLiteral("Primary"));
    EXPECT_EQ(all[1].productName, QStringLiteral("Product OIL-5"));
    EXPECT_EQ(all[4].batchNumber, QStringLiteral("LOT-77"));
    EXPECT_EQ(all[4].productSku, QStringLiteral("OIL-5"));
    EXPECT_EQ(all[0].movement.adjustmentDirection, QStringLiteral("out"));

    struct Case {
        QString search;
        QString filter;
        QStringList expected;
    };
    // Search and filter are trimmed, and blank means no restriction. The filter is case-sensitive,
    // so "All" matches nothing, while the search ignores case. A bare % lists all five rows, as a
    // wildcard does. Both conditions must hold: "Product SKU" fits three rows, and the sale filter
    // leaves one.
    const Case cases[] = {
        {QStringLiteral("   "),
         QStringLiteral("all"),
         {"adjustment", "transfer_in", "sales_return", "sale", "purchase"}},
        {QString(), QStringLiteral("  "), {"adjustment", "transfer_in", "sales_return", "sale", "purchase"}},
        {QString(), QStringLiteral("purchase"), {"purchase"}},
        {QString(), QStringLiteral(" sale "), {"sale"}},
        {QString(), QStringLiteral("All"), {}},
        {QStringLiteral("%"),
         QStringLiteral("all"),
         {"adjustment", "transfer_in", "sales_return", "sale", "purchase"}},
        {QStringLiteral(" oil-5 "), QStringLiteral("all"), {"transfer_in", "purchase"}}, // SKU
        {QStringLiteral("lot-7"), QStringLiteral("all"), {"purchase"}},                  // batch number
        {QStringLiteral("BROKEN"), QStringLiteral("all"), {"adjustment"}},               // remarks
        {QStringLiteral("Product SKU"), QStringLiteral("sale"), {"sale"}},               // name and type
    };
    for (const Case& c : cases)
        EXPECT_EQ(types(repository.getMovements(c.search, c.filter)), c.expected)
            << c.search.toStdString() << " / " << c.filter.toStdString();

    // The cards: the damaged return counts inward although it added no stock.
    InventoryProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    // Inward is 10 + 1 + 4 = 15 and outward 2 + 0.5 = 2.5. The 9 units of the missing product are
    // not counted.
    EXPECT_EQ(provider.totalInwardQty(), 15.0);
    EXPECT_EQ(provider.totalOutwardQty(), 2.5);
    EXPECT_EQ(provider.totalAdjustmentsCount(), 1);
    provider.setTypeFilter(QStringLiteral("sale"));
    ASSERT_TRUE(waitForDatabaseReads());
    // The totals follow the filtered list, not the whole log: with sales alone, nothing comes in
    // and 2 go out.
    EXPECT_EQ(provider.totalInwardQty(), 0.0);
    EXPECT_EQ(provider.totalOutwardQty(), 2.0);
    provider.setTypeFilter(QStringLiteral("all"));
    provider.setSearchQuery(QStringLiteral("oil"));
    ASSERT_TRUE(waitForDatabaseReads());
    // Two rows are right only if both setters took effect, since the product found by "oil" has no
    // sale in the list.
    EXPECT_EQ(provider.movements().size(), 2);
}

TEST_F(InventoryTest, ListingReadsOtherStorageClassesAsTheFullRecordDoes) {
    struct Case {
        const char* update;
        QString referenceId; // listed, when the row is
        QString productName;
        const char* refused; // the column a wrong storage class fails the listing on
    };
    // SQLite can keep a blob or non-numeric text in a column declared otherwise. A blob is read as
    // text in reference_id and the product name, but in remarks or approval_status it is refused,
    // as is text in the numeric columns.
    const Case cases[] = {
        {"UPDATE inventory_movements SET reference_id = X'3132'", "12", "Product SKU-1", nullptr},
        {"UPDATE products SET name = X'4F696C'", QString(), "Oil", nullptr},
        {"UPDATE inventory_movements SET remarks = X'41'", QString(), QString(), "remarks"},
        {"UPDATE inventory_movements SET quantity = 'two'", QString(), QString(), "quantity"},
        // Columns the log never shows are checked too.
        {"UPDATE inventory_movements SET approved_at = 'now'", QString(), QString(), "approved_at"},
        {"UPDATE inventory_movements SET approval_status = X'31'", QString(), QString(), "approval_status"},
    };
    for (const Case& c : cases) {
        // The updates have no WHERE clause, so rows and product name are reset before each case to
        // keep one case's damage out of the next.
        db->execute(QStringLiteral("DELETE FROM inventory_movements"));
        db->execute(QStringLiteral("UPDATE products SET name = 'Product SKU-1'"));
        movement("sale", "out", 1, batchId, *product.id, QStringLiteral("POS sale"));
        db->execute(QString::fromLatin1(c.update));
        try {
            const auto listed = repository.getMovements(QString(), QStringLiteral("all"));
            ASSERT_EQ(listed.size(), 1) << c.update;
            // Reached when the listing succeeded, so this fails any case that expected a refusal.
            EXPECT_EQ(c.refused, nullptr) << c.update << ": listed";
            EXPECT_EQ(listed[0].movement.referenceId.value_or(QString()), c.referenceId) << c.update;
            EXPECT_EQ(listed[0].productName, c.productName) << c.update;
            EXPECT_EQ(listed[0].movement.quantity, 1.0) << c.update;
        } catch (const RowTypeError& e) {
            // One bad value fails the whole listing, and the error names its column. If the case
            // expected a listing, "(none)" matches no column and the check fails.
            EXPECT_EQ(e.column(), QString::fromLatin1(c.refused ? c.refused : "(none)")) << c.update;
        }
    }
}
