/*
 * Checks ProductRepository and BatchRepository against a real database: the rows they store, the
 * sync_outbox rows that go with them, and the objects they return. Test data is made through
 * CatalogueFixture and then bent with raw SQL into states such as deleted or extra primary
 * batches. Time comes from the fixture's clock, which the tests move by hand, so timestamps can be
 * compared exactly and listing order is settled. For refused or failing writes, a text snapshot of
 * the tables is taken before and after, and the two must be equal.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/product/data/batch_repository.h"
#include "features/product/data/catalogue_error.h"
#include "features/product/data/new_batch.h"
#include "features/product/data/new_product.h"
#include "features/product/data/product_edit.h"
#include "features/product/data/product_repository.h"
#include "features/sync/services/sync_merge_engine.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace {
// A row read with these columns is turned into JSON and compared as text with the outbox payload,
// so a column missing here would make that comparison fail.
const QString kProductColumns = QStringLiteral("id, name, sku, category, unit, hsn_code, sac_code, "
                                               "tax_category, gst_rate, cess_rate, created_at, updated_at, "
                                               "deleted_at");
// Leaves out donor_id, which the creation test reads on its own and expects to be NULL.
const QString kBatchColumns = QStringLiteral("id, product_id, godown_id, godown_name, batch_number, "
                                             "manufacture_date, expiry_date, cost_price, selling_price, "
                                             "mrp, opening_stock, current_stock, reorder_level, include_tax, "
                                             "gst_rate, cess_rate, is_primary, created_at, "
                                             "updated_at, deleted_at");

class ProductRepositoryTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        db = AppDatabase::instance().database();
    }

    // Column and table names are pasted into the SQL text, and only the id is bound, so pass
    // constants for the first two. An id that matches nothing gives an empty RowMap, which then
    // fails the caller's comparison.
    RowMap row(const QString& columns, const QString& table, const QString& id) {
        return db->query(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(columns, table), {id}).value(0);
    }
    // Counts deleted rows too, since there is no filter on deleted_at.
    qint64 count(const QString& table) {
        return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).integer();
    }
    QStringList skus(const QList<Product>& products) {
        QStringList list;
        for (const Product& p : products)
            list << p.sku;
        return list;
    }

    std::shared_ptr<SqlConnection> db;
    // The repositories are built together with the fixture object, before SetUp() runs, so their
    // constructors must not need anything that SetUp() prepares.
    ProductRepository products;
    BatchRepository batches;
};
} // namespace

TEST_F(ProductRepositoryTest, CreateWritesProductAndFirstBatchWithTheirOutboxRowsAndNoMovement) {
    // The padded texts show the clean-up on writing: ends are trimmed, and a blank unit becomes
    // NULL. A blank batch number is different, as it is stored as an empty string.
    NewProduct input = CatalogueFixture::draft(QStringLiteral("  SKU-1 "));
    input.name = QStringLiteral("  Basmati Rice ");
    input.category = QStringLiteral(" Grains ");
    input.unit = QStringLiteral("   ");
    input.hsnCode = QStringLiteral(" 1006 ");
    input.taxCategory = TaxCategory::exempt;
    input.gstRate = 5;
    input.cessRate = 1;
    input.mrp = 120;
    // Seeds two columns of the first batch: opening_stock and current_stock both start at 7.5.
    input.openingStock = 7.5;
    input.reorderLevel = 2;
    input.batchNumber = QStringLiteral("  ");
    input.expiryDate = QStringLiteral(" 2027-03-31 ");

    const Product created = products.createProduct(input);
    ASSERT_TRUE(created.id.has_value());
    ASSERT_EQ(created.batches.size(), 1);
    const QString batchId = created.batches.first().id.value();

    const RowMap product = row(kProductColumns, QStringLiteral("products"), *created.id);
    // The clock has not moved since createProduct(), so this is the exact created_at and
    // updated_at of both rows.
    const qint64 now = clock.nowMs();
    EXPECT_EQ(product, (RowMap{{"id", *created.id},
                               {"name", "Basmati Rice"},
                               {"sku", "SKU-1"},
                               {"category", "Grains"},
                               {"unit", nullptr},
                               {"hsn_code", "1006"},
                               {"sac_code", nullptr},
                               {"tax_category", "EXEMPT"},
                               {"gst_rate", 5.0},
                               {"cess_rate", 1.0},
                               {"created_at", now},
                               {"updated_at", now},
                               {"deleted_at", nullptr}}));
    // The first batch is primary and takes over the product's tax rates (5 and 1). The cost of 80
    // and the price of 100 come from the draft.
    const RowMap batch = row(kBatchColumns, QStringLiteral("product_batches"), batchId);
    EXPECT_EQ(batch, (RowMap{{"id", batchId},
                             {"product_id", *created.id},
                             {"godown_id", nullptr},
                             {"godown_name", nullptr},
                             {"batch_number", ""},
                             {"manufacture_date", nullptr},
                             {"expiry_date", "2027-03-31"},
                             {"cost_price", 80.0},
                             {"selling_price", 100.0},
                             {"mrp", 120.0},
                             {"opening_stock", 7.5},
                             {"current_stock", 7.5},
                             {"reorder_level", 2.0},
                             {"include_tax", 0},
                             {"gst_rate", 5.0},
                             {"cess_rate", 1.0},
                             {"is_primary", 1},
                             {"created_at", now},
                             {"updated_at", now},
                             {"deleted_at", nullptr}}));
    // No WHERE clause is needed because the table holds just the one batch.
    EXPECT_TRUE(db->queryValue(QStringLiteral("SELECT donor_id FROM product_batches")).isNull());

    // The payloads are the rows as written, every column in table order, NULLs included.
    const auto outbox = CatalogueFixture::outboxRows();
    // The order counts: the product's row comes before that of the batch which refers to it.
    ASSERT_EQ(outbox.size(), 2);
    EXPECT_EQ(outbox[0], (RowMap{{"table_name", "products"},
                                 {"row_id", *created.id},
                                 {"operation", "INSERT"},
                                 {"payload", product.toJsonText()}}));
    EXPECT_EQ(outbox[1], (RowMap{{"table_name", "product_batches"},
                                 {"row_id", batchId},
                                 {"operation", "INSERT"},
                                 {"payload", batch.toJsonText()}}));
    // Opening stock is recorded on the batch itself and is not booked as a movement.
    EXPECT_EQ(count(QStringLiteral("inventory_movements")), 0);
}

TEST_F(ProductRepositoryTest, ListingCarriesLiveBatchesPrimaryFirstNewestProductFirst) {
    const Product older = CatalogueFixture::product(QStringLiteral("OLD"), 4);
    // The pauses give each product its own timestamp, so newest first is a definite order: BARE,
    // NEW, OLD.
    clock.advanceMs(1000);
    const Product newer = CatalogueFixture::product(QStringLiteral("NEW"), 3);
    clock.advanceMs(1000);
    // A non-primary batch added later is listed after the primary one and does not move the product up.
    const ProductBatch extra =
        CatalogueFixture::addBatch(older, QStringLiteral("X"), 6, QStringLiteral("2026-06-01"));
    const ProductBatch dropped = CatalogueFixture::addBatch(newer, QStringLiteral("GONE"), 50);
    // If the deleted batch were still counted, NEW would show 53 in stock instead of 3.
    db->execute(QStringLiteral("UPDATE product_batches SET deleted_at = 1 WHERE id = ?"), {*dropped.id});
    clock.advanceMs(1000);
    const Product bare = CatalogueFixture::product(QStringLiteral("BARE"));
    // Leaves BARE without a live batch. It must still be listed, with no batches and a total of 0,
    // rather than drop out of the result.
    db->execute(QStringLiteral("UPDATE product_batches SET deleted_at = 1 WHERE product_id = ?"), {*bare.id});

    const QList<Product> listed = products.getAll(std::nullopt, QString());
    ASSERT_EQ(skus(listed), (QStringList{"BARE", "NEW", "OLD"}));
    EXPECT_TRUE(listed[0].batches.isEmpty());
    EXPECT_EQ(listed[0].totalStock(), 0.0);
    ASSERT_EQ(listed[1].batches.size(), 1);
    EXPECT_EQ(listed[1].totalStock(), 3.0);
    ASSERT_EQ(listed[2].batches.size(), 2);
    EXPECT_EQ(listed[2].batches[0].id, older.batches[0].id);
    EXPECT_EQ(listed[2].batches[1].id, extra.id);
    EXPECT_EQ(listed[2].batches[1].isPrimary, 0);
    EXPECT_EQ(listed[2].batches[1].expiryDate, QStringLiteral("2026-06-01"));
    // 4 from the primary batch plus 6 from the later one.
    EXPECT_EQ(listed[2].totalStock(), 10.0);
    EXPECT_EQ(listed[2].primaryBatch()->id, older.batches[0].id);

    // A search reads the batches of the products it found only, with the same rules.
    const QList<Product> found = products.getAll(QStringLiteral("  "), QStringLiteral("product"));
    ASSERT_EQ(skus(found), (QStringList{"BARE", "NEW", "OLD"}));
    EXPECT_TRUE(found[0].batches.isEmpty());
    EXPECT_EQ(found[1].batches.size(), 1);
    ASSERT_EQ(found[2].batches.size(), 2);
    EXPECT_EQ(found[2].batches[1].id, extra.id);
    const QList<Product> one = products.getAll(std::nullopt, QStringLiteral("old"));
    ASSERT_EQ(skus(one), (QStringList{"OLD"}));
    EXPECT_EQ(one[0].totalStock(), 10.0);
}

// A reload given the list it replaces reads every change (in a product's row or in any of its live
// batches), and gives the unchanged products as the held copies, so their text is not held twice.
TEST_F(ProductRepositoryTest, AReloadSharesTheUnchangedHeldProductsAndReadsEveryChange) {
    // Moves the clock before each creation, so the list runs in reverse order of the calls below,
    // with SAME last.
    const auto made = [&](const char* sku) {
        clock.advanceMs(1000);
        return CatalogueFixture::product(QLatin1String(sku), 4);
    };
    const Product same = made("SAME");
    const Product renamed = made("NAME");
    const Product sold = made("SOLD");
    const Product extended = made("MORE");
    const Product dropped = made("DROP");
    // With two batches on the unchanged product, sharing is also checked for a batch list longer
    // than one.
    CatalogueFixture::addBatch(same, QStringLiteral("S2"), 1);
    const QList<Product> held = products.getAll(std::nullopt, QString());

    // The raw updates leave updated_at alone. A reload that relied on that timestamp to spot
    // changes would miss both the new name and the sold stock.
    db->execute(QStringLiteral("UPDATE products SET name = 'Renamed' WHERE id = ?"), {*renamed.id});
    db->execute(QStringLiteral("UPDATE product_batches SET current_stock = 1 WHERE id = ?"),
                {*sold.batches[0].id});
    CatalogueFixture::addBatch(extended, QStringLiteral("M2"), 2);
    db->execute(QStringLiteral("UPDATE products SET deleted_at = 1 WHERE id = ?"), {*dropped.id});
    // DROP is gone and the rest keep their places, so the indexes below are 0 MORE, 1 SOLD, 2 NAME
    // and 3 SAME.
    const QList<Product> reloaded = products.getAll(std::nullopt, QString(), held);
    ASSERT_EQ(skus(reloaded), (QStringList{"MORE", "SOLD", "NAME", "SAME"}));

    // The search result is dereferenced unchecked, so the product's id must be in the held list.
    // The lambda returns a copy, but a copied QString or QList shares its buffer with the source,
    // so the pointer comparisons below still hold.
    const auto heldOf = [&](const Product& p) {
        return *std::find_if(held.cbegin(), held.cend(), [&](const Product& h) { return h.id == p.id; });
    };
    const Product& sameNow = reloaded[3];
    // Compares buffer addresses, not contents. Equal text would also pass if the product had been
    // read again, whereas an equal address proves that the held copy was reused.
    EXPECT_EQ(sameNow.sku.constData(), heldOf(sameNow).sku.constData()); // one copy of the text
    ASSERT_EQ(sameNow.batches.size(), 2);
    EXPECT_EQ(sameNow.batches.constData(), heldOf(sameNow).batches.constData());
    EXPECT_EQ(reloaded[2].name, QStringLiteral("Renamed"));
    EXPECT_EQ(reloaded[1].totalStock(), 1.0);
    EXPECT_EQ(reloaded[0].batches.size(), 2);
    // Only a batch changed: every row is the held one, and that product alone is read again.
    db->execute(QStringLiteral("UPDATE product_batches SET current_stock = 2 WHERE id = ?"),
                {*sold.batches[0].id});
    // The held list is now the previous reload, so this also checks that a reloaded list can serve
    // as the base for the next one.
    const QList<Product> restocked = products.getAll(std::nullopt, QString(), reloaded);
    ASSERT_EQ(skus(restocked), skus(reloaded));
    EXPECT_EQ(restocked[1].totalStock(), 2.0);
    // The stock change belongs to product 1, so product 2 must still share its name buffer with
    // the earlier list.
    EXPECT_EQ(restocked[2].name.constData(), reloaded[2].name.constData());
    // Nothing changed: the held list itself comes back.
    const QList<Product> again = products.getAll(std::nullopt, QString(), restocked);
    // The same address for the list's own storage means that no new list was built.
    EXPECT_EQ(again.constData(), restocked.constData());
    EXPECT_EQ(again[1].totalStock(), 2.0);
    // Read the same way without a held list.
    const QList<Product> fresh = products.getAll(std::nullopt, QString());
    ASSERT_EQ(fresh.size(), again.size());
    // After three reloads built on one another, the result must match a plain read, product by
    // product and batch by batch. This would catch a stale entry carried along from an older list.
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(fresh[i].name, again[i].name);
        ASSERT_EQ(fresh[i].batches.size(), again[i].batches.size());
        for (qsizetype b = 0; b < fresh[i].batches.size(); ++b) {
            EXPECT_EQ(fresh[i].batches[b].id, again[i].batches[b].id);
            EXPECT_EQ(fresh[i].batches[b].currentStock, again[i].batches[b].currentStock);
        }
    }
}

// A product that leaves the list, here or through a pulled change from another till, leaves the
// others in it: wherever it stood, the reload given the old list holds every live product.
TEST_F(ProductRepositoryTest, AReloadAfterAProductLeavesHoldsEveryOtherLiveProduct) {
    // The two ways a product can leave: through this repository, or through the merge engine
    // applying another till's change.
    enum class Way { deactivated, pulled };
    struct Case {
        const char* name;
        int position; // in the list, newest first
        Way way;
    };
    const Case cases[] = {{"first", 0, Way::deactivated},
                          {"middle", 1, Way::deactivated},
                          {"last", 2, Way::deactivated},
                          {"last, by a pull", 2, Way::pulled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list left by the previous case. The rows stay in the table and keep their
        // SKUs taken, which is why each SKU made below carries the case name, such as
        // "OLDEST-first".
        db->execute(QStringLiteral("UPDATE products SET deleted_at = 1 WHERE deleted_at IS NULL"));
        QStringList made;
        for (const char* sku : {"OLDEST", "MIDDLE", "NEWEST"}) {
            clock.advanceMs(1000);
            // Prepending builds the expected newest-first list, so position 0 is NEWEST and
            // position 2 is OLDEST.
            made.prepend(QStringLiteral("%1-%2").arg(QLatin1String(sku), QLatin1String(c.name)));
            CatalogueFixture::product(made.first());
        }
        const QList<Product> held = products.getAll(std::nullopt, QString());
        ASSERT_EQ(skus(held), made);

        // Puts the removal later than every timestamp in the list, so the pulled change is newer
        // than the row it applies to.
        clock.advanceMs(1000);
        const QString leaving = *held[c.position].id;
        if (c.way == Way::deactivated) {
            products.deactivateProduct(leaving);
        } else {
            const qint64 when = clock.nowMs();
            // The pulled row carries only the id and two timestamps, which is enough to take the
            // product off the list.
            SyncMergeEngine::instance().applyPullPayload(
                QJsonObject{{"products", QJsonArray{QJsonObject{
                                             {"id", leaving}, {"deleted_at", when}, {"updated_at", when}}}}},
                *db, 0);
        }
        QStringList expected = made;
        expected.removeAt(c.position);
        // The reload that is given the old list and the plain read must agree. A fault in reusing
        // held products would show in the first check only.
        EXPECT_EQ(skus(products.getAll(std::nullopt, QString(), held)), expected);
        EXPECT_EQ(skus(products.getAll(std::nullopt, QString())), expected);
    }
}

TEST_F(ProductRepositoryTest, SearchAndCategoryFilterTable) {
    NewProduct rice = CatalogueFixture::draft(QStringLiteral("RICE-01"));
    rice.name = QStringLiteral("Basmati Rice");
    rice.category = QStringLiteral("Grains");
    rice.hsnCode = QStringLiteral("1006");
    CatalogueFixture::create(rice);
    clock.advanceMs(1);
    NewProduct soap = CatalogueFixture::draft(QStringLiteral("SOAP_9"));
    soap.name = QStringLiteral("Neem Soap");
    // Differs from the category of RICE-01 only in its first letter, which is what lets the table
    // prove that categories are case-sensitive.
    soap.category = QStringLiteral("grains");
    soap.hsnCode = QStringLiteral("3401");
    CatalogueFixture::create(soap);
    clock.advanceMs(1);
    NewProduct pen = CatalogueFixture::draft(QStringLiteral("PEN-7"));
    pen.name = QStringLiteral("Gel Pen 100%");
    CatalogueFixture::create(pen);
    // Its SKU contains "RICE", so it would turn up in the "rice" search if deactivated products
    // were not left out.
    const Product deactivated = CatalogueFixture::product(QStringLiteral("RICE-OLD"));
    products.deactivateProduct(*deactivated.id);

    // The expected SKUs are in listing order, newest first, so each case checks the sorting too.
    struct Case {
        std::optional<QString> category;
        QString search;
        QStringList expected;
    };
    // "%" acts as a wildcard and matches all three products, although only the pen has one in its
    // name. Category and search must both hold: "Grains" with "soap" finds nothing, because the
    // soap's category is "grains".
    const Case cases[] = {
        {std::nullopt, QString(), {"PEN-7", "SOAP_9", "RICE-01"}},
        {std::nullopt, QStringLiteral("   "), {"PEN-7", "SOAP_9", "RICE-01"}},
        {std::nullopt, QStringLiteral("  rice "), {"RICE-01"}}, // name, any case, trimmed
        {std::nullopt, QStringLiteral("ap_"), {"SOAP_9"}},      // SKU
        {std::nullopt, QStringLiteral("340"), {"SOAP_9"}},      // HSN code
        {std::nullopt, QStringLiteral("%"), {"PEN-7", "SOAP_9", "RICE-01"}},
        {std::nullopt, QStringLiteral("E_0"), {"RICE-01"}}, // "_" is a wildcard: "E-0"
        {std::nullopt, QStringLiteral("nothing"), {}},
        {QStringLiteral("Grains"), QString(), {"RICE-01"}}, // exact and case-sensitive
        {QStringLiteral(" grains "), QString(), {"SOAP_9"}},
        {QStringLiteral("   "), QString(), {"PEN-7", "SOAP_9", "RICE-01"}},
        {QStringLiteral("Grains"), QStringLiteral("soap"), {}},
        {QStringLiteral("Stationery"), QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skus(products.getAll(c.category, c.search)), c.expected)
            << c.category.value_or("<none>").toStdString() << " / " << c.search.toStdString();
}

TEST_F(ProductRepositoryTest, EditSetsPricesOnEveryPrimaryBatchButNeverStockNumberOrExpiry) {
    NewProduct input = CatalogueFixture::draft(QStringLiteral("SKU-1"));
    // The edit below gives no SAC code, so this value shows what happens to a field that is left
    // out: it ends up NULL.
    input.sacCode = QStringLiteral("9988");
    input.expiryDate = QStringLiteral("2027-01-01");
    input.reorderLevel = 3;
    const Product product = CatalogueFixture::create(input);
    const ProductBatch second = CatalogueFixture::addBatch(product, QStringLiteral("P2"), 4);
    // Stays non-primary and serves as the control: the edit must not touch it.
    const ProductBatch other = CatalogueFixture::addBatch(product, QStringLiteral("NP"), 2);
    // Purchases make their batches primary; a deactivated primary batch is edited too.
    db->execute(QStringLiteral("UPDATE product_batches SET is_primary = 1, deleted_at = 5 WHERE id = ?"),
                {*second.id});
    // Takes the whole row as text, updated_at included, so even a write that only touched the
    // timestamp would be noticed.
    const QString untouched = row(kBatchColumns, QStringLiteral("product_batches"), *other.id).toJsonText();
    // Marks where the outbox stands now, so that mid(before) below returns just the rows written
    // by the edit.
    const qint64 before = db->queryValue(QStringLiteral("SELECT COUNT(*) FROM sync_outbox")).integer();
    clock.advanceMs(60000);
    const qint64 now = clock.nowMs();

    // An edit replaces the product's details as a whole. Fields not set here, such as the unit,
    // HSN code and MRP, are written as NULL and do not keep their old values.
    ProductEdit edit;
    edit.productId = *product.id;
    edit.name = QStringLiteral(" Renamed ");
    edit.sku = QStringLiteral(" SKU-1B ");
    edit.category = QStringLiteral("Dairy");
    edit.taxCategory = TaxCategory::nilRated;
    edit.gstRate = 12;
    edit.cessRate = 0.5;
    edit.sellingPrice = 150;
    edit.costPrice = 90;
    products.updateProduct(edit);

    EXPECT_EQ(row(kProductColumns, QStringLiteral("products"), *product.id),
              (RowMap{{"id", *product.id},
                      {"name", "Renamed"},
                      {"sku", "SKU-1B"},
                      {"category", "Dairy"},
                      {"unit", nullptr},
                      {"hsn_code", nullptr},
                      {"sac_code", nullptr},
                      {"tax_category", "NIL_RATED"},
                      {"gst_rate", 12.0},
                      {"cess_rate", 0.5},
                      {"created_at", product.createdAt.value()},
                      {"updated_at", now},
                      {"deleted_at", nullptr}}));
    // Prices, tax rates and updated_at follow the edit. Batch number, expiry, stock and reorder
    // level keep the values from creation.
    const RowMap first =
        row(QStringLiteral("batch_number, expiry_date, opening_stock, current_stock, reorder_level, "
                           "selling_price, cost_price, mrp, gst_rate, cess_rate, updated_at"),
            QStringLiteral("product_batches"), *product.batches[0].id);
    EXPECT_EQ(first, (RowMap{{"batch_number", "B-SKU-1"},
                             {"expiry_date", "2027-01-01"},
                             {"opening_stock", 10.0},
                             {"current_stock", 10.0},
                             {"reorder_level", 3.0},
                             {"selling_price", 150.0},
                             {"cost_price", 90.0},
                             {"mrp", nullptr},
                             {"gst_rate", 12.0},
                             {"cess_rate", 0.5},
                             {"updated_at", now}}));
    // This batch is deleted but primary, so it gets the new price, while its stock of 4 stays.
    EXPECT_EQ(
        row(QStringLiteral("selling_price, current_stock"), QStringLiteral("product_batches"), *second.id),
        (RowMap{{"selling_price", 150.0}, {"current_stock", 4.0}}));
    EXPECT_EQ(row(kBatchColumns, QStringLiteral("product_batches"), *other.id).toJsonText(), untouched);

    const auto outbox = CatalogueFixture::outboxRows().mid(before);
    // One row for the product and one for each of its two primary batches.
    ASSERT_EQ(outbox.size(), 3);
    // An update's payload holds the columns the edit writes, not the whole row: created_at and
    // deleted_at are absent.
    const RowMap productPayload{
        {"id", *product.id}, {"name", "Renamed"},   {"sku", "SKU-1B"},     {"category", "Dairy"},
        {"unit", nullptr},   {"hsn_code", nullptr}, {"sac_code", nullptr}, {"tax_category", "NIL_RATED"},
        {"gst_rate", 12.0},  {"cess_rate", 0.5},    {"updated_at", now}};
    EXPECT_EQ(outbox[0], (RowMap{{"table_name", "products"},
                                 {"row_id", *product.id},
                                 {"operation", "UPDATE"},
                                 {"payload", productPayload.toJsonText()}}));
    QStringList batchIds;
    // The order of the two batch rows is not fixed. Each payload is therefore built from the id
    // found in its own row, and the ids are compared after sorting. Stock, batch number and expiry
    // are not part of the payload.
    for (int i = 1; i < 3; ++i) {
        const QString id = outbox[i].value("row_id").text();
        batchIds << id;
        const RowMap payload{
            {"id", id},         {"product_id", *product.id}, {"selling_price", 150.0}, {"cost_price", 90.0},
            {"mrp", nullptr},   {"include_tax", 0},          {"gst_rate", 12.0},       {"cess_rate", 0.5},
            {"updated_at", now}};
        EXPECT_EQ(outbox[i].value("payload").text(), payload.toJsonText());
    }
    batchIds.sort();
    QStringList expectedIds{*product.batches[0].id, *second.id};
    expectedIds.sort();
    EXPECT_EQ(batchIds, expectedIds);

    // The product moved to the top; without a primary batch only the product row is written.
    CatalogueFixture::product(QStringLiteral("LATER"));
    db->execute(QStringLiteral("UPDATE product_batches SET is_primary = 0 WHERE product_id = ?"),
                {*product.id});
    clock.advanceMs(1000);
    const qint64 beforeSecond = CatalogueFixture::outboxRows().size();
    // Sends the same edit again. The product already holds "SKU-1B", and its own SKU must not
    // count as taken.
    products.updateProduct(edit);
    EXPECT_EQ(CatalogueFixture::outboxRows().size(), beforeSecond + 1);
    // LATER was created after this product, but the edit is more recent still, so the list is
    // ordered by the last change and not by creation.
    EXPECT_EQ(products.getAll(std::nullopt, QString()).first().id, product.id);
}

TEST_F(ProductRepositoryTest, DeactivationKeepsBatchesAndTheSkuTaken) {
    const Product product = CatalogueFixture::product(QStringLiteral("SKU-1"));
    // Separates the deactivation from the creation, so that updated_at can only match if the
    // deactivation wrote it.
    clock.advanceMs(500);
    products.deactivateProduct(*product.id);

    EXPECT_TRUE(products.getAll(std::nullopt, QString()).isEmpty());
    EXPECT_EQ(row(QStringLiteral("deleted_at, updated_at"), QStringLiteral("products"), *product.id),
              (RowMap{{"deleted_at", clock.nowMs()}, {"updated_at", clock.nowMs()}}));
    EXPECT_EQ(count(QStringLiteral("product_batches")), 1);
    // Deactivation marks the product row alone. Its batch is neither removed nor marked as
    // deleted.
    EXPECT_TRUE(db->queryValue(QStringLiteral("SELECT deleted_at FROM product_batches")).isNull());
    const RowMap payload{{"id", *product.id}, {"deleted_at", clock.nowMs()}, {"updated_at", clock.nowMs()}};
    EXPECT_EQ(CatalogueFixture::outboxRows().last().value("payload").text(), payload.toJsonText());

    const QString before = CatalogueFixture::contents({"products", "product_batches", "sync_outbox"});
    try {
        // The SKU is trimmed before it is checked, so padding does not get round the rule, and the
        // message quotes the trimmed form.
        products.createProduct(CatalogueFixture::draft(QStringLiteral(" SKU-1  ")));
        FAIL() << "a taken SKU was accepted";
    } catch (const CatalogueError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("SKU \"SKU-1\" is already used by another product (deactivated products "
                                 "included)"));
    }
    EXPECT_EQ(CatalogueFixture::contents({"products", "product_batches", "sync_outbox"}), before);
}

TEST_F(ProductRepositoryTest, AddBatchWritesOneNonPrimaryBatchWithItsOutboxRowAndNoMovement) {
    const Product product = CatalogueFixture::product(QStringLiteral("SKU-1"));
    NewBatch input;
    input.productId = *product.id;
    input.batchNumber = QStringLiteral(" LOT-2 ");
    input.sellingPrice = 110;
    input.costPrice = 85;
    // Zero opening stock is valid for a new batch and is stored as 0, not as NULL.
    input.openingStock = 0;
    input.gstRate = 18;
    // A blank expiry date is stored as NULL, just like one that was never given.
    input.expiryDate = QStringLiteral("  ");
    const ProductBatch batch = batches.addBatch(input);

    const RowMap written = row(kBatchColumns, QStringLiteral("product_batches"), *batch.id);
    EXPECT_EQ(written.value("batch_number").text(), QStringLiteral("LOT-2"));
    EXPECT_TRUE(written.value("expiry_date").isNull());
    EXPECT_TRUE(written.value("mrp").isNull());
    EXPECT_EQ(written.value("is_primary").integer(), 0);
    EXPECT_EQ(written.value("reorder_level").real(), 0.0);
    EXPECT_EQ(written.value("opening_stock").real(), 0.0);
    EXPECT_EQ(written.value("current_stock").real(), 0.0);
    EXPECT_EQ(batch.isPrimary, 0);
    const auto outbox = CatalogueFixture::outboxRows();
    // The product, its first batch and the batch added here.
    ASSERT_EQ(outbox.size(), 3);
    EXPECT_EQ(outbox.last(), (RowMap{{"table_name", "product_batches"},
                                     {"row_id", *batch.id},
                                     {"operation", "INSERT"},
                                     {"payload", written.toJsonText()}}));
    EXPECT_EQ(count(QStringLiteral("inventory_movements")), 0);

    // Only the product id changes, so the missing product is the sole reason for the refusal.
    input.productId = QStringLiteral("NO-SUCH-PRODUCT");
    const QString before = CatalogueFixture::contents({"product_batches", "sync_outbox"});
    EXPECT_THROW(batches.addBatch(input), CatalogueError);
    EXPECT_EQ(CatalogueFixture::contents({"product_batches", "sync_outbox"}), before);
}

// Each write is whole or not at all: a trigger makes its last statement fail, and nothing of the
// earlier statements may remain.
TEST_F(ProductRepositoryTest, EveryWriteRollsBackWholeWhenALaterStatementFails) {
    const Product product = CatalogueFixture::product(QStringLiteral("SKU-1"));
    ProductEdit edit;
    edit.productId = *product.id;
    edit.name = QStringLiteral("Renamed");
    edit.sku = QStringLiteral("SKU-2");
    NewBatch batch;
    batch.productId = *product.id;
    batch.batchNumber = QStringLiteral("LOT");
    batch.openingStock = 5;

    struct Case {
        const char* name;
        const char* trigger;
        std::function<void()> write;
    };
    // RAISE(ABORT) undoes only the statement that fires it and leaves the earlier ones in place,
    // so a clean result proves that the repository rolls back its own transaction. The WHEN clause
    // lets the product's outbox row through, which moves the failure to a point after that row has
    // been written.
    const Case cases[] = {
        {"create: the batch insert fails",
         "CREATE TRIGGER refuse BEFORE INSERT ON product_batches BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [&] { products.createProduct(CatalogueFixture::draft(QStringLiteral("NEW"))); }},
        {"create: the batch's outbox row fails",
         "CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox WHEN NEW.table_name = 'product_batches' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [&] { products.createProduct(CatalogueFixture::draft(QStringLiteral("NEW"))); }},
        {"edit: a batch's outbox row fails",
         "CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox WHEN NEW.table_name = 'product_batches' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [&] { products.updateProduct(edit); }},
        {"deactivate: the outbox row fails",
         "CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [&] { products.deactivateProduct(*product.id); }},
        {"add batch: the outbox row fails",
         "CREATE TRIGGER refuse BEFORE INSERT ON sync_outbox BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [&] { batches.addBatch(batch); }},
    };
    const QStringList tables{"products", "product_batches", "inventory_movements", "sync_outbox"};
    for (const Case& c : cases) {
        // Taken anew for each case, before the trigger exists, so that each write is judged on its
        // own.
        const QString before = CatalogueFixture::contents(tables);
        db->execute(QString::fromLatin1(c.trigger));
        EXPECT_ANY_THROW(c.write()) << c.name;
        // Every trigger has the same name, so this one statement clears them all. It has to run
        // before the next case, whose CREATE TRIGGER would otherwise clash. EXPECT_ANY_THROW does
        // not stop the test, so the line is reached even when the check fails.
        db->execute(QStringLiteral("DROP TRIGGER refuse"));
        EXPECT_EQ(CatalogueFixture::contents(tables), before) << c.name;
    }
}

TEST_F(ProductRepositoryTest, LookupListsLiveProductsByNameUpToItsLimitWithTheirLiveBatches) {
    // Created out of name order, so a lookup that sorted by creation time would fail.
    for (const char* sku : {"C-2", "A-1", "B-3", "A-2"})
        CatalogueFixture::product(QString::fromLatin1(sku));
    // Matches the "a-" search by SKU, so it would appear there if deactivated products were let
    // in.
    const Product retired = CatalogueFixture::product(QStringLiteral("A-9"));
    products.deactivateProduct(*retired.id);
    const Product twoBatches = CatalogueFixture::product(QStringLiteral("D-1"), 4);
    const ProductBatch second = CatalogueFixture::addBatch(twoBatches, QStringLiteral("D-1b"), 6);

    struct Case {
        const char* name;
        QString search;
        int limit;
        QStringList skus;
    };
    // A limit of 0 means no rows at all, not an unlimited list. The limit applies after sorting by
    // name: 3 keeps A-1, A-2 and B-3.
    const QList<Case> cases{
        {"everything live, by name", QString(), 50, {"A-1", "A-2", "B-3", "C-2", "D-1"}},
        {"the limit cuts the list", QString(), 3, {"A-1", "A-2", "B-3"}},
        {"blanks narrow nothing", QStringLiteral("   "), 2, {"A-1", "A-2"}},
        {"by SKU, any case", QStringLiteral("a-"), 50, {"A-1", "A-2"}},
        {"by name", QStringLiteral("product c"), 50, {"C-2"}},
        {"no limit lists nothing", QString(), 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skus(products.lookup(c.search, c.limit)), c.skus) << c.name;

    const QList<Product> found = products.lookup(QStringLiteral("D-1"), 10);
    ASSERT_EQ(found.size(), 1);
    ASSERT_EQ(found[0].batches.size(), 2);
    EXPECT_EQ(found[0].batches[1].id, second.id);
    // Both live batches are loaded with the product: 4 + 6.
    EXPECT_EQ(found[0].totalStock(), 10.0);
}

TEST_F(ProductRepositoryTest, SuggestedSkusAndBatchNumbersAreFreeAndATakenBatchNumberIsRefused) {
    // The suggestion uses the last six digits of the clock: 1767225123456 gives SKU-123456.
    clock.setNowMs(1767225123456);
    EXPECT_EQ(products.suggestSku(), QStringLiteral("SKU-123456"));
    CatalogueFixture::product(QStringLiteral("SKU-123456"));
    const Product gone = CatalogueFixture::product(QStringLiteral("SKU-123457"));
    products.deactivateProduct(*gone.id);
    // 123456 is taken by a live product and 123457 by a deactivated one, so the suggestion counts
    // up to 123458.
    EXPECT_EQ(products.suggestSku(), QStringLiteral("SKU-123458")) << "deactivated products keep their SKU";

    Product product = CatalogueFixture::product(QStringLiteral("P1"));
    // The results fit a start at the batch count plus one that moves past numbers in use. One
    // batch gives 002 here. With three batches the start is 004, which is taken, so 005 follows.
    EXPECT_EQ(BatchRepository::suggestNumber(product), QStringLiteral("BATCH-002"));
    product.batches.append(CatalogueFixture::addBatch(product, QStringLiteral("BATCH-002"), 1));
    product.batches.append(CatalogueFixture::addBatch(product, QStringLiteral("BATCH-004"), 1));
    EXPECT_EQ(BatchRepository::suggestNumber(product), QStringLiteral("BATCH-005"));
    // Renames the batch only in this copy of the product. The suggestion changes to 004 although
    // the database still holds that number, so suggestNumber() relies on the batches it is handed,
    // and a caller has to pass an up-to-date product.
    product.batches[2].batchNumber = QStringLiteral("BATCH-003");
    EXPECT_EQ(BatchRepository::suggestNumber(product), QStringLiteral("BATCH-004"));

    NewBatch again;
    again.productId = *product.id;
    // Trimmed before the comparison, so the padded number still collides with the stored
    // BATCH-002.
    again.batchNumber = QStringLiteral(" BATCH-002 ");
    const QString before = CatalogueFixture::contents({"product_batches", "sync_outbox"});
    try {
        batches.addBatch(again);
        // Unlike FAIL(), this does not leave the test, so the snapshot check after it still runs.
        ADD_FAILURE() << "a batch number the product already has is refused";
    } catch (const CatalogueError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Batch \"BATCH-002\" already exists for this product"));
    }
    EXPECT_EQ(CatalogueFixture::contents({"product_batches", "sync_outbox"}), before);

    // Batch numbers are unique within one product, so BATCH-002 is accepted here. It also shows
    // that a deactivated product can still receive a batch.
    again.productId = *gone.id;
    EXPECT_NO_THROW(batches.addBatch(again)) << "another product may use the same number";
    // The stored batch is still called BATCH-004, as the rename above never reached the database,
    // so this statement finds it.
    db->execute(QStringLiteral("UPDATE product_batches SET deleted_at = 1 WHERE batch_number = 'BATCH-004'"));
    again.productId = *product.id;
    again.batchNumber = QStringLiteral("BATCH-004");
    EXPECT_NO_THROW(batches.addBatch(again)) << "the number of a deleted batch is free again";
}
