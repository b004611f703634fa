#pragma once

#include "core/models/sales_return.h"
#include "features/sales/data/sale_with_details.h"
#include "features/sales/data/sales_return_draft_item.h"
#include "features/sales/data/sales_return_with_details.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class ContainsMatcher;
class QDate;
class SqlConnection;

// The sales history (invoices and credit notes with their lines) and the one writer of credit notes.
// A return takes units of one earlier sale back in one transaction: the credit note and its lines,
// the restocked batches, one stock movement per line, the GST document and the ledger row, each
// followed by its outbox row. The sale itself is never changed by a return.
class SalesRepository {
public:
    // Live sales, newest first. A payment method of "", blanks or "all" and a blank search narrow
    // nothing; the search looks into the invoice number and the customer's current and stored names.
    QList<SaleWithDetails> getSales(const QString& paymentMethod, const QString& search) const;
    // Live credit notes, newest first; the search looks into both numbers of the note, the invoice it
    // credits and the customer's current and stored names.
    QList<SalesReturnWithDetails> getSalesReturns(const QString& search) const;
    // The searches above, on a listed record: true exactly when the query with `search` lists it.
    static bool matches(const SaleWithDetails& sale, const ContainsMatcher& search);
    static bool matches(const SalesReturnWithDetails& note, const ContainsMatcher& search);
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
