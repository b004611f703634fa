/*
 * Reads a sale's lines back from the database and turns them into draft lines for the sales
 * repository, which processes the return. returnLine() and returnWhole() differ in how they choose
 * the quantities; both end in make(). Lines are read anew on each call, so the Sale passed in is
 * used only for its id.
 */
#include "support/return_fixture.h"

#include "core/database/app_database.h"
#include "core/database/sql_connection.h"
#include "features/sales/data/sales_repository.h"

#include <QMap>

// A sale without an id is looked up under an empty string.
QList<SaleItem> ReturnFixture::itemsOf(const Sale& sale) {
    QList<SaleItem> items;
    for (const RowMap& row : AppDatabase::instance().database()->query(
             QStringLiteral(
                 "SELECT * FROM sale_items WHERE sale_id = ? AND deleted_at IS NULL ORDER BY rowid"),
             {sale.id.value_or(QString())}))
        items.append(SaleItem::fromMap(row));
    return items;
}

SalesReturnDraftItem ReturnFixture::line(const SaleItem& item, double quantity, const QString& condition) {
    return SalesReturnDraftItem{item, quantity, condition};
}

SalesReturn ReturnFixture::make(const Sale& sale, const QList<SalesReturnDraftItem>& lines,
                                const std::optional<QString>& remarks) {
    return SalesRepository().processSalesReturn(lines, remarks, sale.id.value_or(QString()));
}

// `lineIndex` counts from 0 in the order of itemsOf() and must be within it, since at() does not
// tolerate an index out of range.
SalesReturn ReturnFixture::returnLine(const Sale& sale, int lineIndex, double quantity,
                                      const QString& condition) {
    return make(sale, {line(itemsOf(sale).at(lineIndex), quantity, condition)});
}

SalesReturn ReturnFixture::returnWhole(const Sale& sale, const QString& condition) {
    const QMap<QString, double> returned =
        SalesRepository().getReturnedQuantitiesForSale(sale.id.value_or(QString()));
    QList<SalesReturnDraftItem> lines;
    for (const SaleItem& item : itemsOf(sale)) {
        // A line of 3 with 1 already returned gives 2; a line missing from the map counts as 0
        // returned. Lines with nothing left are skipped.
        const double left = item.quantity - returned.value(item.id.value_or(QString()), 0.0);
        if (left > 0)
            lines.append(line(item, left, condition));
    }
    return make(sale, lines);
}
