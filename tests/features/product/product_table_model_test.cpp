/*
 * Checks that the product list held in memory agrees with the catalogue in the database: in its
 * rows under search and category, in its cell texts and roles, and after single products are
 * refreshed. Products are written first, then a ProductProvider is built, and waitForDatabaseReads
 * must pass before its rows are read. The tests set filters and ask for refreshes on the provider,
 * then read the result from the ProductTableModel it hands out. Where stored data has to change
 * without the provider knowing, SQL is run directly, so a cell shows whether its row was read
 * again.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/models/product_table_model.h"
#include "features/product/presentation/providers/product_provider.h"
#include "support/catalogue_fixture.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {
class ProductTableModelTest : public PlatformFixture {
protected:
    // Keeps the order and length of the list: a product without an id becomes an empty string, so
    // it shows up as a mismatch and is not skipped.
    static QStringList ids(const QList<Product>& products) {
        QStringList list;
        for (const Product& p : products)
            list << p.id.value_or(QString());
        return list;
    }
    // An invalid QVariant also turns into an empty string, so an empty result does not tell a
    // blank cell from one without a value.
    static QString cell(ProductTableModel* model, int row, int column, int role = Qt::DisplayRole) {
        return model->data(model->index(row, column), role).toString();
    }
    // One product a millisecond apart, so the list's order (newest change first) is fixed.
    Product add(const QString& sku, const QString& name, const std::optional<QString>& category,
                const std::optional<QString>& hsn, double stock = 10) {
        // The draft supplies what the callers do not pass. The cell test reads some of it back for
        // SALT: batch B-SALT, a rate of 18% and a price of 100.
        NewProduct input = CatalogueFixture::draft(sku);
        input.name = name;
        input.category = category;
        input.hsnCode = hsn;
        input.openingStock = stock;
        // The clock moves before the write, so the product added last is the newest and comes out
        // as row 0.
        clock.advanceMs(1);
        return CatalogueFixture::create(input);
    }
};
} // namespace

// Every keystroke narrows the list in memory: the rows must be the catalogue query's, in its order.
TEST_F(ProductTableModelTest, SearchAndCategoryGiveTheRowsOfTheCatalogueQuery) {
    // The five products hold what could make a match in memory and one in SQL differ: both letter
    // cases, a literal _ and %, an accented capital, two categories that differ only in case, and
    // HSN codes that are absent on one product and empty on another.
    add(QStringLiteral("RICE-5"), QStringLiteral("Basmati Rice 5kg"), QStringLiteral("Grains"),
        QStringLiteral("1006"));
    add(QStringLiteral("soap_1"), QStringLiteral("Neem Soap"), QStringLiteral("Bath"), std::nullopt);
    add(QStringLiteral("SOAP-2"), QStringLiteral("Sandal Soap 100%"), QStringLiteral("Bath"),
        QStringLiteral("3401"));
    add(QStringLiteral("ÉCL-1"), QStringLiteral("Éclair Toffee"), std::nullopt, QStringLiteral("1704"));
    add(QStringLiteral("GRAIN"), QStringLiteral("Wheat Flour"), QStringLiteral("grains"), QString());
    ProductProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    // The tester follows the model's signals, so it has to exist before the filters change. Fatal
    // mode aborts the run at the first breach of the item model contract.
    QAbstractItemModelTester tester(provider.tableModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Some searches hold the wildcards of SQL's LIKE. Read as a wildcard, s%p would find every
    // "soap", though no product contains those three characters in a row; oap_ would find SOAP-2
    // as well as soap_1.
    const QString searches[] = {QString(),
                                QStringLiteral("soap"),
                                QStringLiteral(" SOAP "),
                                QStringLiteral("oap_"),
                                QStringLiteral("100%"),
                                QStringLiteral("1006"),
                                QStringLiteral("34"),
                                QStringLiteral("éclair"),
                                QStringLiteral("Éc"),
                                QStringLiteral("s%p"),
                                QStringLiteral("nothing"),
                                QStringLiteral("_"),
                                QStringLiteral("%")};
    // No category, a padded one and one of spaces only are separate cases, since trimming may turn
    // the last into an empty filter.
    const std::optional<QString> categories[] = {std::nullopt, QStringLiteral("Grains"),
                                                 QStringLiteral(" Bath "), QStringLiteral("  ")};
    const ProductRepository repository;
    for (const auto& category : categories) {
        // The provider keeps its filters between steps, so each of the 4 x 13 combinations starts
        // from the rows of the one before. A new category is first applied while the last search,
        // "%", is still set.
        provider.setSelectedCategory(category);
        for (const QString& search : searches) {
            provider.setSearchQuery(search);
            SCOPED_TRACE(category.value_or(QStringLiteral("<none>")).toStdString() + " / " +
                         search.toStdString());
            // The repository's answer is the yardstick, so this proves that both sides agree, not
            // what a search ought to find. Comparing lists of ids covers the order too.
            const QStringList expected = ids(repository.getAll(category, search));
            EXPECT_EQ(ids(provider.products()), expected);
            EXPECT_EQ(ids(provider.tableModel()->products()), expected);
        }
    }
}

TEST_F(ProductTableModelTest, CellsShowTheSaleBatchStockAndPricesWithTheirRoles) {
    const Product twoBatches =
        add(QStringLiteral("MILK"), QStringLiteral("Milk"), std::nullopt, std::nullopt, 0);
    // Milk opens with no stock but still has its primary batch, so this one makes two. With 0 and
    // 4 units in them, the stock cell must read 4. It is added before the provider is built, so
    // the first load includes it.
    CatalogueFixture::addBatch(twoBatches, QStringLiteral("M-EARLY"), 4, QStringLiteral("2027-01-01"));
    add(QStringLiteral("SALT"), QStringLiteral("Salt"), QStringLiteral("Kitchen"), QStringLiteral("2501"));
    ProductProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ProductTableModel* model = provider.tableModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The symbol is set after the load, and the price cell must show it without another load.
    model->setCurrencySymbol(QStringLiteral("Rs"));
    ASSERT_EQ(model->rowCount(), 2);

    // Row 0: Salt, one batch of 10 at 100.
    EXPECT_EQ(cell(model, 0, ProductTableModel::NameColumn), QStringLiteral("Salt"));
    EXPECT_EQ(cell(model, 0, ProductTableModel::CategoryColumn), QStringLiteral("Kitchen"));
    EXPECT_EQ(cell(model, 0, ProductTableModel::HsnColumn), QStringLiteral("2501"));
    EXPECT_EQ(cell(model, 0, ProductTableModel::GstRateColumn), QStringLiteral("18%"));
    EXPECT_EQ(cell(model, 0, ProductTableModel::SaleBatchColumn), QStringLiteral("B-SALT"));
    EXPECT_EQ(cell(model, 0, ProductTableModel::StockColumn), QStringLiteral("10"));
    EXPECT_EQ(cell(model, 0, ProductTableModel::SalePriceColumn), QStringLiteral("Rs 100.00"));
    EXPECT_FALSE(model->data(model->index(0, 0), ProductTableModel::OutOfStockRole).toBool());
    // value() gives a default-constructed result when the variant holds a type it cannot convert,
    // so this checks the stored type along with the alignment.
    EXPECT_EQ(model->data(model->index(0, ProductTableModel::StockColumn), Qt::TextAlignmentRole)
                  .value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model->data(model->index(0, ProductTableModel::StockColumn), ProductTableModel::StateRole)
                  .value<CellTone>(),
              CellTone::success);

    // Row 1: Milk, the empty primary batch and a dated one in stock: the till sells the dated one.
    EXPECT_EQ(cell(model, 1, ProductTableModel::CategoryColumn), QStringLiteral("General"));
    // An absent HSN code reads as a dash, just as an absent category reads as General, so neither
    // cell is left blank.
    EXPECT_EQ(cell(model, 1, ProductTableModel::HsnColumn), QStringLiteral("-"));
    EXPECT_EQ(cell(model, 1, ProductTableModel::SaleBatchColumn), QStringLiteral("M-EARLY"));
    EXPECT_EQ(cell(model, 1, ProductTableModel::StockColumn), QStringLiteral("4"));
    EXPECT_EQ(cell(model, 1, ProductTableModel::BatchCountColumn), QStringLiteral("2"));
    EXPECT_EQ(cell(model, 1, ProductTableModel::ActionsColumn), QString());
    // rowOfId goes from id to row and IdRole from row to id; both must name the same product.
    EXPECT_EQ(model->rowOfId(*twoBatches.id), 1);
    EXPECT_EQ(cell(model, 1, 0, ProductTableModel::IdRole), *twoBatches.id);
}

// A product that carries no GST is named by its kind where a taxable one shows its rate, in the list's
// column and on its card, so nil-rated, exempt and non-GST goods are told apart.
TEST_F(ProductTableModelTest, TheRateCellsNameTheKindOfAProductThatCarriesNoGst) {
    // The sku finds the product's row again. The cell text is compared whole, but the tag only
    // with the end of the card's text, which may hold other tags before it.
    struct Case {
        const char* sku;
        TaxCategory category;
        double rate;
        const char* cell;
        const char* tag;
    };
    // A taxable product at rate 0 still reads 0%, so the kind decides the text and not a rate of
    // zero. The rates also fix the number format: 0.25 keeps its decimals and 18 gets none.
    const Case cases[] = {
        {"T18", TaxCategory::taxable, 18, "18%", "GST 18%"},
        {"T025", TaxCategory::taxable, 0.25, "0.25%", "GST 0.25%"},
        {"T0", TaxCategory::taxable, 0, "0%", "GST 0%"},
        {"NIL", TaxCategory::nilRated, 0, "Nil-rated", "Nil-rated"},
        // Stored before the forms refused it: the till bills it at no tax, and so the list says.
        {"NIL5", TaxCategory::nilRated, 5, "Nil-rated", "Nil-rated"},
        {"EXE", TaxCategory::exempt, 0, "Exempt", "Exempt"},
        {"NON", TaxCategory::nonGst, 0, "Non-GST", "Non-GST"},
        {"ZER", TaxCategory::zeroRated, 0, "Zero-rated", "Zero-rated"},
    };
    for (const Case& c : cases) {
        NewProduct input = CatalogueFixture::draft(QString::fromUtf8(c.sku));
        input.taxCategory = c.category;
        input.gstRate = c.rate;
        clock.advanceMs(1);
        CatalogueFixture::create(input);
    }
    ProductProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ProductTableModel* model = provider.tableModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        // The list runs newest first, the reverse of the cases, so the row is looked up by sku. It
        // stays -1 if the product is not listed, and the assertion then stops before a cell is
        // read.
        int row = -1;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->productAt(r).sku == QString::fromUtf8(c.sku))
                row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(model, row, ProductTableModel::GstRateColumn), QString::fromUtf8(c.cell));
        EXPECT_TRUE(cell(model, row, ProductTableModel::CardTagsColumn).endsWith(QString::fromUtf8(c.tag)))
            << cell(model, row, ProductTableModel::CardTagsColumn).toStdString();
    }
}

// A sale's refresh changes rows in place: no reset, so the view keeps its current row.
TEST_F(ProductTableModelTest, RefreshUpdatesTheSoldRowsInPlaceAndDropsGoneProducts) {
    // Rice is written before Dal, so Dal starts as row 0 and Rice as row 1.
    const Product rice = add(QStringLiteral("RICE"), QStringLiteral("Rice"), std::nullopt, std::nullopt, 10);
    const Product dal = add(QStringLiteral("DAL"), QStringLiteral("Dal"), std::nullopt, std::nullopt, 10);
    ProductProvider provider;
    ASSERT_TRUE(waitForDatabaseReads());
    ProductTableModel* model = provider.tableModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto db = AppDatabase::instance().database();

    // The second pass repeats the refresh on a filtered list; Rice has an r in its name and Dal
    // has none.
    for (const QString& search : {QString(), QStringLiteral("r")}) {
        provider.setSearchQuery(search);
        // Every batch loses 3 units, Dal's too, but only Rice is refreshed. Rice goes from 10 to 7
        // and then 4, while Dal's cell still reads 10 after the first pass although 7 is stored.
        db->execute(QStringLiteral("UPDATE product_batches SET current_stock = current_stock - 3"));
        // The spies are made after the search is set, and anew in each pass, so they count the
        // signals of this one refresh and none from the filtering.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        provider.refreshProducts({*rice.id});
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(changes.count(), 1);
        const int row = model->rowOfId(*rice.id);
        ASSERT_GE(row, 0);
        EXPECT_EQ(cell(model, row, ProductTableModel::StockColumn),
                  search.isEmpty() ? QStringLiteral("7") : QStringLiteral("4"));
        // Dal was not refreshed: it shows what was loaded.
        if (search.isEmpty()) {
            EXPECT_EQ(cell(model, model->rowOfId(*dal.id), ProductTableModel::StockColumn),
                      QStringLiteral("10"));
        }
    }

    provider.setSearchQuery(QString());
    // The record stays in the table with deleted_at set. Refreshing its id must take Rice off the
    // list and still count as a success, with no error left behind.
    db->execute(QStringLiteral("UPDATE products SET deleted_at = 1 WHERE id = ?"), {*rice.id});
    provider.refreshProducts({*rice.id});
    EXPECT_EQ(ids(provider.products()), (QStringList{*dal.id}));
    EXPECT_FALSE(provider.error().has_value());

    // The search looks into each product's own texts as refreshed, also once rows before it are gone.
    const Product salt = add(QStringLiteral("SALT"), QStringLiteral("Salt"), std::nullopt, std::nullopt, 10);
    // Salt was added after the first load and no refresh has named it, so it takes a full load,
    // and a wait for it, to bring it into the list.
    provider.loadProducts();
    ASSERT_TRUE(waitForDatabaseReads());
    ASSERT_EQ(ids(provider.products()), (QStringList{*salt.id, *dal.id}));
    // Salt is row 0 and Dal row 1, so one refresh drops a row and updates the row behind it. If
    // search texts were kept by position and not moved along, "toor" would miss Dal.
    db->execute(QStringLiteral("UPDATE products SET deleted_at = 1 WHERE id = ?"), {*salt.id});
    db->execute(QStringLiteral("UPDATE products SET name = 'Toor Dal' WHERE id = ?"), {*dal.id});
    provider.refreshProducts({*salt.id, *dal.id});
    // "toor" occurs only in the new name, "dal" in both the sku and the name, and the last two
    // belong to products that have left the list.
    for (const auto& [search, found] :
         {std::pair{"toor", true}, {"dal", true}, {"salt", false}, {"rice", false}}) {
        SCOPED_TRACE(search);
        provider.setSearchQuery(QString::fromLatin1(search));
        EXPECT_EQ(ids(provider.products()), found ? QStringList{*dal.id} : QStringList{});
    }
    // The next sale's refresh finds Dal where it stands since Salt left the list.
    provider.setSearchQuery(QString());
    db->execute(QStringLiteral("UPDATE product_batches SET current_stock = 1 WHERE product_id = ?"),
                {*dal.id});
    // Dal was row 1 when loaded and is the only row now, so a position remembered from the load
    // would point past the end. The search had to be cleared first, because "rice" left no rows.
    provider.refreshProducts({*dal.id});
    EXPECT_EQ(cell(model, model->rowOfId(*dal.id), ProductTableModel::StockColumn), QStringLiteral("1"));
}
