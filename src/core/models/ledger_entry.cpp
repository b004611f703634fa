/*
 * Reads ledger lines in two ways that must agree: fromMap takes a whole row by column name,
 * fromStep a statement's row by position. selectColumns moves fromMap's storage checks into SQL as
 * one flag, so a sound line needs no map. A column added to one path needs its check and its place
 * in the other.
 */
#include "core/models/ledger_entry.h"

#include "core/database/sql_statement.h"
#include "core/database/text_pool.h"
#include "core/models/row_reader.h"

#include <QStringList>

namespace {
// The columns fromMap checks, by the storage class it wants. Comparisons are used where they can: a
// text sorts at or above '' and below every blob, a number below every text; typeof() costs more.
constexpr const char* kTextColumns[] = {"inventory",      "currency_code", "currency_symbol",
                                        "reference_type", "date",          "reference",
                                        "account",        "description",   "id"};
constexpr const char* kNumberColumns[] = {"debit", "credit", "balance"};
constexpr const char* kIntegerColumns[] = {"created_at", "updated_at", "deleted_at"};
} // namespace

LedgerEntry LedgerEntry::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"id", "inventory", "currency_code", "currency_symbol", "reference_type"});
    r.checkIntegers({"created_at", "updated_at", "deleted_at"});
    return LedgerEntry{
        .date = r.textOr("date", QString()),
        .reference = r.textOr("reference", QString()),
        .account = r.textOr("account", QString()),
        .description = r.textOr("description", QString()),
        .debit = r.numberOr("debit", 0),
        .credit = r.numberOr("credit", 0),
        .balance = r.numberOr("balance", 0),
    };
}

// Gives one condition per column, joined by AND into a single 1 or 0 at position 0. The IS NULL
// branches keep a NULL column from turning the whole flag into NULL.
QString LedgerEntry::selectColumns() {
    QStringList sound;
    const auto check = [&](const char* column, const char* test) {
        sound.append(QString::fromLatin1(test).arg(QLatin1StringView(column)));
    };
    for (const char* column : kTextColumns)
        check(column, "(%1 IS NULL OR (%1 >= '' AND %1 < x''))");
    // Numbers sort below all text: 12.5 < '' holds, while 'abc' < '' does not and clears the flag.
    for (const char* column : kNumberColumns)
        check(column, "(%1 IS NULL OR %1 < '')");
    // A comparison cannot tell an integer from a real, so these columns need typeof().
    for (const char* column : kIntegerColumns)
        check(column, "typeof(%1) IN ('integer', 'null')");
    // The order here fixes the positions used in fromStep and rowId: flag 0, rowid 1, date 2, up
    // to balance 8.
    return sound.join(QStringLiteral(" AND ")) +
           QStringLiteral(", rowid, date, reference, account, description, debit, credit, balance");
}

std::optional<LedgerEntry> LedgerEntry::fromStep(const SqlStatement& row, TextPool& pool) {
    // Tested before any other column is read, so no value of a wrong storage class reaches the
    // entry.
    if (row.integer(0) == 0)
        return std::nullopt;
    // NULL amounts read as 0, as fromMap's fallbacks.
    return LedgerEntry{
        .date = pool.shared(row.text(2)),
        .reference = pool.shared(row.text(3)),
        .account = pool.shared(row.text(4)),
        .description = pool.shared(row.text(5)),
        .debit = row.real(6),
        .credit = row.real(7),
        .balance = row.real(8),
        .rowid = rowId(row),
    };
}

qint64 LedgerEntry::rowId(const SqlStatement& row) {
    return row.integer(1);
}
