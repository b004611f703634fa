#pragma once

#include <QString>

#include <optional>

class RowMap;

// One row of `ledger_entries`: a posting line of the ledger. The balance is kept as stored.
struct LedgerEntry {
    QString date{};
    QString reference{};
    // The account's name; there is no table of accounts.
    QString account{};
    QString description{};
    double debit = 0;
    double credit = 0;
    double balance = 0;
    QString id{};

    // Throws RowTypeError when a column holds the wrong storage class.
    static LedgerEntry fromMap(const RowMap& row);
};
