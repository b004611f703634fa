#pragma once

#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_value.h"

#include <QString>

#include <optional>

// One approved entry of the stock log as the sale, purchase, return, adjustment and partner transfer
// writers post it.
struct StockMovementPosting {
    // Empty: a new id.
    QString id = {};
    QString productId;
    QString batchId;
    QString type;
    SqlValue referenceId;
    QString referenceType;
    QString adjustmentType;
    QString direction;
    // Written only for returned goods.
    std::optional<QString> condition = std::nullopt;
    double quantity = 0;
    SqlValue remarks;
    QString date;

    // Writes the entry and queues it for the cloud, in the caller's open transaction.
    void post(SqlConnection& transaction, qint64 now, SqlConflict conflict = SqlConflict::None) const;

    // Whether the log already holds the restore of a rejected partner transfer's stock, written here
    // or pulled from the cloud, so that a second rejection never returns the stock twice.
    static bool transferRestored(SqlConnection& db, const QString& transferId);
    // The same rule as an SQL condition on the transfer's id (a column or a parameter), for a query
    // over many transfers. A restore counts whatever reference type it was written with (another
    // version or device may have written another), and the restores are read from their own index.
    static QString transferRestoredSql(const QString& transferId);
    // The remark of that restore, from the transfer's row: the partner that rejected it by name (when
    // the row holds one) and its reason, "Declined by partner" when it gave none.
    static QString transferRestoredRemark(const RowMap& transfer);
};
