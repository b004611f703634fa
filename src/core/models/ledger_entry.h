#pragma once

#include <QString>

#include <optional>

class RowMap;
class SqlStatement;
class TextPool;

// One row of `ledger_entries`: a posting line of the ledger. The balance is kept as stored. The line's
// id is checked but not kept: a long ledger's ids alone would hold tens of megabytes.
struct LedgerEntry {
    QString date{};
    QString reference{};
    // The account's name; there is no table of accounts.
    QString account{};
    QString description{};
    double debit = 0;
    double credit = 0;
    double balance = 0;
    // The line's rowid when a listing read it, else 0: the list keeps its current line by it across a
    // reload.
    qint64 rowid = 0;

    // Throws RowTypeError when a column holds the wrong storage class.
    static LedgerEntry fromMap(const RowMap& row);

    // The select list that fromStep reads by position: a flag for a line holding a wrong storage class,
    // its rowid, then the kept columns. A ledger hundreds of thousands of lines long is read this way
    // without a map per line.
    static QString selectColumns();
    // The line the statement stands on; nothing when it is flagged, and then the whole row, read again
    // by rowId(), goes through fromMap to fail with the column at fault. Repeated texts (a day's date,
    // the account names, a document's reference and narration on each of its lines) are shared
    // through `pool`.
    static std::optional<LedgerEntry> fromStep(const SqlStatement& row, TextPool& pool);
    static qint64 rowId(const SqlStatement& row);
};
