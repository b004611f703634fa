#pragma once

#include "core/models/sales_return.h"
#include "features/gst/data/sale_billing.h"
#include "features/sales/data/listed_sale.h"
#include "features/sales/data/sale_with_details.h"
#include "features/sales/data/sales_return_draft_item.h"
#include "features/sales/data/sales_return_with_details.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class QDate;
class SqlConnection;

// The sales history (invoices and credit notes with their lines) and the one writer of credit notes.
// A return takes units of one earlier sale back in one transaction: the credit note and its lines,
// the restocked batches, one stock movement per line, the GST document and the ledger row, each
// followed by its outbox row. The sale itself is never changed by a return.
class SalesRepository {
public:
    // Live sales, newest first, as the history lists them (with the number of their lines). A payment
    // method of "", blanks or "all" and a blank search narrow nothing; the search looks into the
    // invoice number and the customer's current and stored names.
    QList<ListedSale> getSales(const QString& paymentMethod, const QString& search) const;
    // One sale whole, with its live lines whose product still exists in the order they were written
    // (those the list counts); none when no sale has that id. Throws SqlError on a failed read.
    std::optional<SaleWithDetails> getSale(const QString& saleId) const;
    // Live credit notes, newest first; the search looks into both numbers of the note, the invoice it
    // credits and the customer's current and stored names.
    QList<SalesReturnWithDetails> getSalesReturns(const QString& search) const;
    // The texts the searches above look into, on a listed record (a null view for a NULL column): the
    // query with a search lists the record exactly when one of them holds the search.
    static std::vector<QStringView> searchTexts(const ListedSale& sale);
    static std::vector<QStringView> searchTexts(const SalesReturnWithDetails& note);
    // How a listed sale is billed: a tax invoice or a cash memo, and the place of supply it names, as
    // its receipt says. Throws SqlError on a failed read.
    SaleBilling billingOf(const Sale& sale) const;
    // Sale item id -> units already taken back by the live credit notes of the sale. `executor` is the
    // open transaction to read in; none reads the current business's file.
    QMap<QString, double> getReturnedQuantitiesForSale(const QString& saleId,
                                                       SqlConnection* executor = nullptr) const;

    // Records the credit note and answers it. Each draft item names its sold line by id; the line's
    // quantity, product, batch and amounts are read from the file. Throws SalesReturnError with the
    // user's sentence for a refusal (nothing to return, a quantity not above 0 or beyond what is left
    // of the line, an unknown sale, a line that is not a live line of the sale) and SqlError for a
    // failed write; either way nothing is written.
    SalesReturn processSalesReturn(const QList<SalesReturnDraftItem>& requested,
                                   const std::optional<QString>& remarks, const QString& saleId) const;
};
