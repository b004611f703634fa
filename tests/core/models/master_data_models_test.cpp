/*
 * Checks how rows for products, batches, customers, suppliers, categories, units and godowns
 * become models, and what a product derives from its batches. The first tests cover fallbacks,
 * stored values and refused storage classes in fromMap. The later ones skip rows: they build
 * batches directly, attach them with copyWith and check the primary batch, the total stock and the
 * order by expiry.
 */
#include "core/database/row_map.h"
#include "core/models/category.h"
#include "core/models/customer.h"
#include "core/models/godown.h"
#include "core/models/product.h"
#include "core/models/product_batch.h"
#include "core/models/row_type_error.h"
#include "core/models/supplier.h"
#include "core/models/unit.h"

#include <gtest/gtest.h>

#include <functional>

TEST(MasterDataModelsTest, MissingAndNullColumnsGiveTheirFallbacks) {
    const RowMap nulls{{"id", nullptr}, {"name", nullptr}, {"is_active", nullptr}, {"is_primary", nullptr}};
    // The same expectations run on an empty row and on one with null columns, so both must be read
    // as missing.
    for (const RowMap& row : {RowMap(), nulls}) {
        const Category category = Category::fromMap(row);
        EXPECT_FALSE(category.id);
        EXPECT_EQ(category.name, QString(""));
        EXPECT_FALSE(category.description);
        EXPECT_FALSE(category.deletedAt);
        EXPECT_EQ(Unit::fromMap(row).abbreviation, QString(""));
        // A missing flag means active here, and likewise primary for a batch below, so a row
        // without the column is not switched off by being read.
        EXPECT_EQ(Godown::fromMap(row).isActive, 1);
        const ProductBatch batch = ProductBatch::fromMap(row);
        EXPECT_EQ(batch.isPrimary, 1);
        EXPECT_FALSE(batch.mrp);
        EXPECT_FALSE(batch.expiryDate);
        EXPECT_EQ(batch.currentStock, 0);
        const Product product = Product::fromMap(row);
        EXPECT_EQ(product.taxCategory, TaxCategory::taxable);
        EXPECT_EQ(product.gstRate, 0);
        EXPECT_TRUE(product.batches.isEmpty());
        EXPECT_EQ(Customer::fromMap(row).registrationType, GstRegistrationType::unregistered);
        EXPECT_EQ(Supplier::fromMap(row).registrationType, GstRegistrationType::unregistered);
    }
}

TEST(MasterDataModelsTest, ReadsStoredValues) {
    // Shows the conversions a read allows: the integer id becomes text, the integer rate 18
    // becomes a real, and the tax category is matched despite its spaces and lower case.
    const Product product = Product::fromMap({{"id", qint64(42)},
                                              {"name", "Tea"},
                                              {"sku", "T-1"},
                                              {"category", "Drinks"},
                                              {"tax_category", " exempt "},
                                              {"gst_rate", qint64(18)},
                                              {"cess_rate", 1.5},
                                              {"created_at", qint64(1700000000000)},
                                              {"deleted_at", nullptr}});
    EXPECT_EQ(product.id, QStringLiteral("42"));
    EXPECT_EQ(product.sku, QStringLiteral("T-1"));
    EXPECT_EQ(product.category, QStringLiteral("Drinks"));
    EXPECT_FALSE(product.unit);
    EXPECT_EQ(product.taxCategory, TaxCategory::exempt);
    EXPECT_EQ(product.gstRate, 18.0);
    EXPECT_EQ(product.cessRate, 1.5);
    EXPECT_EQ(product.createdAt, 1700000000000);
    EXPECT_FALSE(product.deletedAt);
    // A real id keeps its decimal part as text, so 2.0 becomes "2.0", while the integer 42 above
    // becomes "42".
    EXPECT_EQ(ProductBatch::fromMap({{"id", 2.0}}).id, QStringLiteral("2.0"));

    const Godown godown = Godown::fromMap({{"name", "Back"}, {"is_active", qint64(0)}, {"code", "B1"}});
    // A stored 0 is kept; the fallback of 1 is for a missing or null column.
    EXPECT_EQ(godown.isActive, 0);
    EXPECT_EQ(godown.code, QStringLiteral("B1"));
}

TEST(MasterDataModelsTest, RegistrationTypeColumnsAreTriedOwnColumnFirst) {
    struct Case {
        RowMap row;
        GstRegistrationTypeMember customer;
        GstRegistrationTypeMember supplier;
    };
    // The third row shows the difference: with both columns filled, a customer takes
    // gst_registration_type and a supplier takes registration_type. The first two rows show that
    // either model uses the other column when its own is missing.
    const Case cases[] = {
        {{{"gst_registration_type", " regular "}},
         GstRegistrationType::regular,
         GstRegistrationType::regular},
        {{{"registration_type", "COMPOSITION"}},
         GstRegistrationType::composition,
         GstRegistrationType::composition},
        {{{"gst_registration_type", "REGULAR"}, {"registration_type", "COMPOSITION"}},
         GstRegistrationType::regular,
         GstRegistrationType::composition},
        {{{"gst_registration_type", nullptr}, {"registration_type", nullptr}},
         GstRegistrationType::unregistered,
         GstRegistrationType::unregistered},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Customer::fromMap(c.row).registrationType, c.customer) << c.row.toJsonText().toStdString();
        EXPECT_EQ(Supplier::fromMap(c.row).registrationType, c.supplier) << c.row.toJsonText().toStdString();
    }
}

TEST(MasterDataModelsTest, WrongStorageClassFailsTheWholeRead) {
    using Read = std::function<void(const RowMap&)>;
    struct Case {
        const char* model;
        Read read;
        const char* column;
        SqlValue value;
    };
    const Read product = [](const RowMap& r) { Product::fromMap(r); };
    const Read batch = [](const RowMap& r) { ProductBatch::fromMap(r); };
    const Read customer = [](const RowMap& r) { Customer::fromMap(r); };
    const Read category = [](const RowMap& r) { Category::fromMap(r); };
    const Read godown = [](const RowMap& r) { Godown::fromMap(r); };
    // Integer columns refuse reals, even the whole 1.0 in is_primary, and a blob is refused for
    // stock although its byte spells a digit. Columns that the model does not keep are still
    // checked, so bad data in them stops the read too.
    const Case cases[] = {
        {"product", product, "gst_rate", "18"},
        {"product", product, "name", qint64(5)},
        {"product", product, "tax_category", qint64(1)},
        {"product", product, "created_at", 1.5},
        {"batch", batch, "current_stock", SqlValue::blob("1")},
        {"batch", batch, "reorder_level", "low"},         // read but not kept
        {"batch", batch, "manufacture_date", 20240101.0}, // read but not kept
        {"batch", batch, "is_primary", 1.0},
        {"customer", customer, "gst_registration_type", qint64(1)},
        {"customer", customer, "inventory", qint64(3)},
        {"category", category, "updated_at", "yesterday"},
        {"godown", godown, "is_active", "yes"},
    };
    for (const auto& c : cases) {
        // Starts with a valid id and name so that the column under test is the sole cause of an
        // error. The name case relies on set() replacing the text given here.
        RowMap row{{"id", "X"}, {"name", "Name"}};
        row.set(QString::fromLatin1(c.column), c.value);
        try {
            c.read(row);
            ADD_FAILURE() << c.model << "." << c.column << " was accepted";
        } catch (const RowTypeError& e) {
            EXPECT_EQ(e.column(), QString::fromLatin1(c.column)) << c.model;
        }
    }
}

namespace {
// Batches made here are not primary unless asked, whereas fromMap treats a missing flag as
// primary. An expiry of {} means undated, which is different from an empty date text.
ProductBatch batch(const char* id, double stock, std::optional<QString> expiry, qint64 primary = 0) {
    return ProductBatch{.id = QString::fromLatin1(id),
                        .expiryDate = std::move(expiry),
                        .currentStock = stock,
                        .isPrimary = primary};
}

// Keeps two outcomes apart in failure messages: no batch was chosen, or the chosen batch has no
// id.
QString ids(const std::optional<ProductBatch>& b) {
    return b ? b->id.value_or(QStringLiteral("<no id>")) : QStringLiteral("<none>");
}
} // namespace

TEST(ProductDerivedValuesTest, PrimaryBatchAndTotalStock) {
    const Product none;
    // A product without batches gives an empty optional for both choices, so callers must test the
    // result before using it.
    EXPECT_FALSE(none.primaryBatch());
    EXPECT_FALSE(none.fefoBatch());
    EXPECT_EQ(none.totalStock(), 0);

    // Two batches are flagged primary and the first in the list, B, is chosen even though its
    // stock is negative. Negative stock also lowers the total: 2 - 1.5 + 4 = 4.5.
    const Product two =
        Product{}.copyWith({batch("A", 2, {}), batch("B", -1.5, {}, 1), batch("C", 4, {}, 1)});
    EXPECT_EQ(ids(two.primaryBatch()), QStringLiteral("B"));
    EXPECT_EQ(two.totalStock(), 4.5);
    // With no batch flagged, the first in the list stands in.
    EXPECT_EQ(ids(Product{}.copyWith({batch("A", 2, {}), batch("B", 1, {})}).primaryBatch()),
              QStringLiteral("A"));
}

TEST(ProductDerivedValuesTest, FefoBatchTable) {
    struct Case {
        const char* name;
        QList<ProductBatch> batches;
        const char* expected;
    };
    // Batches in stock are considered first, and the whole list is used when none is. Within that
    // set, dated batches come before undated ones and the earliest date wins. Equal dates keep
    // list order, so B stays ahead of A, but undated batches go by id: Z and M give M. A missing
    // id compares as empty text and so comes before "A".
    const Case cases[] = {
        {"earliest dated batch in stock",
         {batch("A", 5, "2026-03-01"), batch("B", 5, "2025-12-31"), batch("C", 5, {})},
         "B"},
        {"out-of-stock batches are skipped", {batch("A", 0, "2025-01-01"), batch("B", 3, "2026-01-01")}, "B"},
        {"undated in stock only when no dated batch is in stock",
         {batch("A", 0, "2025-01-01"), batch("Z", 3, {}), batch("M", 3, {})},
         "M"},
        {"dated before undated", {batch("A", 1, {}), batch("B", 1, "2099-12-31")}, "B"},
        {"no stock anywhere chooses among all",
         {batch("A", 0, "2026-01-01"), batch("B", -2, "2025-06-01")},
         "B"},
        {"equal dates keep list order", {batch("B", 1, "2026-01-01"), batch("A", 1, "2026-01-01")}, "B"},
        {"empty date text sorts first among dated",
         {batch("A", 1, "2025-01-01"), batch("B", 1, QString(""))},
         "B"},
        {"missing id counts as empty text", {batch("A", 1, {}), ProductBatch{.currentStock = 1}}, "<no id>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(Product{}.copyWith(c.batches).fefoBatch()), QString::fromLatin1(c.expected)) << c.name;
}

TEST(ProductDerivedValuesTest, FefoOrderSortsAWholeList) {
    // None of the four has stock, yet all are returned: the ordering itself does not filter. The
    // dated B (2025) and C (2026) lead, then the undated A and D follow by id, although D came
    // first in the input.
    const auto ordered = Product::fefoOrder(
        {batch("D", 0, {}), batch("C", 0, "2026-05-01"), batch("A", 0, {}), batch("B", 0, "2025-05-01")});
    QStringList order;
    for (const auto& b : ordered)
        order.append(*b.id);
    // Comparing the whole list also catches a batch that was lost or repeated while sorting.
    EXPECT_EQ(order, QStringList({"B", "C", "A", "D"}));
}
