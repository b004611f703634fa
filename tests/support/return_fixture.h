#pragma once

#include "core/models/sale.h"
#include "core/models/sale_item.h"
#include "core/models/sales_return.h"
#include "features/sales/data/sales_return_draft_item.h"

#include <QList>
#include <QString>

#include <optional>

// Credit notes made through the real return, so tests of what reads them (GST reports, dues, the
// ledger) work on exactly the rows a return writes, outbox rows included. The sale must already be in
// the file (SaleFixture). Typical use:
//   const Sale sale = SaleFixture::cashSale({{tea, tea.batches.first(), 3}});
//   ReturnFixture::returnLine(sale, 0, 1);                       // one unit of the first line back
//   ReturnFixture::returnWhole(sale, QStringLiteral("damaged")); // the rest, scrapped
class ReturnFixture {
public:
    // The sale's live lines in the order the checkout wrote them.
    static QList<SaleItem> itemsOf(const Sale& sale);
    static SalesReturnDraftItem line(const SaleItem& item, double quantity,
                                     const QString& condition = QStringLiteral("good"));

    // Writes the credit note at the clock's current time and answers it as the return answers it.
    static SalesReturn make(const Sale& sale, const QList<SalesReturnDraftItem>& lines,
                            const std::optional<QString>& remarks = std::nullopt);
    // `quantity` units of the sale's line at `lineIndex`.
    static SalesReturn returnLine(const Sale& sale, int lineIndex, double quantity,
                                  const QString& condition = QStringLiteral("good"));
    // Whatever of every line is not returned yet.
    static SalesReturn returnWhole(const Sale& sale, const QString& condition = QStringLiteral("good"));
};
