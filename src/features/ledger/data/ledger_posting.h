#pragma once

#include "core/database/sql_value.h"

#include <QString>

class SqlConnection;

// One line of the ledger as the sale, purchase, return, settlement and journal writers post it.
struct LedgerPosting {
    QString date;
    QString reference;
    QString account;
    QString description;
    SqlValue debit;
    SqlValue credit;
    SqlValue balance;
    QString currencyCode;
    QString currencySymbol;
    QString referenceType;
    SqlValue referenceId;

    // Writes the line under a new id and queues it for the cloud, in the caller's open transaction.
    void post(SqlConnection& transaction, qint64 now) const;
};
