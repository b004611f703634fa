/*
 * Writes a sale, a credit note and a purchase of the same three products on one till, copies that
 * till's rows into JSON, and merges them into two other tills with the line rows shuffled or split
 * over pulls. Each receiving till then reads the documents back through the receipt and the sales
 * and purchase repositories, and the product names must come out in billed order. Everything goes
 * through the one active database, so switchBusiness decides which till the snapshot, the merge
 * and the reads work on, and it has to run before them.
 */
#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/pos/data/sale_receipt_repository.h"
#include "features/purchase/data/purchase_repository.h"
#include "features/sales/data/sales_repository.h"
#include "features/sync/services/sync_merge_engine.h"
#include "support/catalogue_fixture.h"
#include "support/platform_fixture.h"
#include "support/purchase_fixture.h"
#include "support/return_fixture.h"
#include "support/sale_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {
// A till that did not write a sale, a credit note or a purchase takes their lines in whatever order
// the pulls bring them: reversed, or one line first and the rest in a later pull (a till mended after
// it was left short). Each document still lists its lines as billed.
class PulledLineOrderTest : public PlatformFixture {
protected:
    // Every row of the active file that a pull carries, table by table in the order the file holds them.
    static QHash<QString, QJsonArray> written() {
        // A table without rows gets no key here, because an entry is first made when a row is
        // appended.
        QHash<QString, QJsonArray> rows;
        for (const QString& table : SyncMergeEngine::mergeOrder())
            for (const RowMap& row : AppDatabase::instance().database()->query(
                     QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
                rows[table].append(QJsonDocument::fromJson(row.toJsonText().toUtf8()).object());
        return rows;
    }
    // Builds one pull page, keyed by table name, and hands it straight to the merge engine with no
    // cloud involved. The cursor is the position that page brings the till to, so callers pass a
    // higher one each time.
    static void pull(const QHash<QString, QJsonArray>& rows, qint64 cursor) {
        QJsonObject page;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            page.insert(it.key(), it.value());
        SyncMergeEngine::instance().applyPullPayload(page, *AppDatabase::instance().database(), cursor);
    }
};
} // namespace

TEST_F(PulledLineOrderTest, EveryTillListsADocumentsLinesAsBilledWhateverOrderTheyArrivedIn) {
    AppDatabase::instance().switchBusiness(QStringLiteral("till-a"));
    PurchaseFixture::registration(QStringLiteral("32"));
    const auto named = [](const char* sku, const char* name) {
        NewProduct draft = CatalogueFixture::draft(QString::fromLatin1(sku));
        draft.name = QString::fromLatin1(name);
        // Enough stock for the sale of one or two units below; the opening stock also gives the
        // product the batch that batches.first() takes.
        draft.openingStock = 20;
        return CatalogueFixture::create(draft);
    };
    const Product pepper = named("PEPPER", "Black Pepper");
    const Product chips = named("CHIPS", "Banana Chips");
    const Product tea = named("TEA", "Munnar Tea");
    // Deliberately not alphabetical: sorting by name would put Banana Chips first and fail, as
    // would listing the lines by arrival in either case below.
    const QStringList billed{QStringLiteral("Black Pepper"), QStringLiteral("Banana Chips"),
                             QStringLiteral("Munnar Tea")};
    const Sale sale = SaleFixture::cashSale({{pepper, pepper.batches.first(), 1},
                                             {chips, chips.batches.first(), 2},
                                             {tea, tea.batches.first(), 1}});
    const QList<SaleItem> sold = ReturnFixture::itemsOf(sale);
    ReturnFixture::make(sale, {ReturnFixture::line(sold.at(0), 1), ReturnFixture::line(sold.at(1), 1),
                               ReturnFixture::line(sold.at(2), 1)});
    const Supplier supplier = PurchaseFixture::supplier(QStringLiteral("Kochi Spices"));
    PurchaseFixture::cashBill(*supplier.id,
                              {PurchaseFixture::intoBatch(pepper, pepper.batches.first(), 5, 400),
                               PurchaseFixture::intoBatch(chips, chips.batches.first(), 5, 60),
                               PurchaseFixture::intoBatch(tea, tea.batches.first(), 5, 90)});
    // Taken while till-a is still active. Each line table holds the lines of just one document, so
    // an index into its array is the line's place on the bill.
    const QHash<QString, QJsonArray> rows = written();
    const QStringList lineTables{QStringLiteral("sale_items"), QStringLiteral("sales_return_items"),
                                 QStringLiteral("purchase_items")};

    struct Case {
        const char* how;
        const char* till;
        // The pulls, each with the lines of every document it brings (by their place as billed).
        QList<QList<int>> pulls;
    };
    // The pulls of a case must together name 0, 1 and 2 once each, or the till ends up with lines
    // missing or repeated.
    const Case cases[] = {
        {"reversed in one pull", "till-b", {{2, 1, 0}}},
        {"the second line first, the others mended later", "till-c", {{1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        AppDatabase::instance().switchBusiness(QString::fromLatin1(c.till));
        qint64 cursor = 0;
        for (const QList<int>& lines : c.pulls) {
            QHash<QString, QJsonArray> page = cursor == 0 ? rows : QHash<QString, QJsonArray>{};
            for (const QString& table : lineTables) {
                QJsonArray taken;
                for (int line : lines)
                    taken.append(rows.value(table).at(line));
                // Replaces the full set of lines copied from the snapshot, so the first page holds
                // only the chosen ones.
                page.insert(table, taken);
            }
            pull(page, ++cursor);
        }

        const SaleReceipt receipt =
            SaleReceiptRepository().receiptFor(*sale.id, QStringLiteral("Kerala Stores"));
        QStringList printed;
        for (const SaleReceipt::Line& line : receipt.lines)
            printed << line.productName;
        EXPECT_EQ(printed, billed) << "the receipt";

        // The invoice's detail and the return dialog, which lists the invoice's lines to take back.
        const std::optional<SaleWithDetails> details = SalesRepository().getSale(*sale.id);
        // An ASSERT leaves the whole test, later cases included, since the value is dereferenced
        // next; the EXPECT checks let the other views still be compared.
        ASSERT_TRUE(details.has_value());
        QStringList shown;
        for (const SaleItemWithProduct& item : details->items)
            shown << item.productName;
        EXPECT_EQ(shown, billed) << "the invoice's detail";

        const QList<SalesReturnWithDetails> notes = SalesRepository().getSalesReturns(QString());
        // Exactly one note also shows that the second pull completed the existing document rather
        // than adding another, and makes first() valid.
        ASSERT_EQ(notes.size(), 1);
        QStringList credited;
        for (const SalesReturnItemWithProduct& item : notes.first().items)
            credited << item.productName;
        EXPECT_EQ(credited, billed) << "the credit note";

        const QList<PurchaseWithDetails> purchases = PurchaseRepository().getPurchases(QString(), QString());
        ASSERT_EQ(purchases.size(), 1);
        QStringList bought;
        for (const PurchaseItemWithProduct& item : purchases.first().items)
            bought << item.productName;
        EXPECT_EQ(bought, billed) << "the purchase";
    }
}
