#include "core/models/ledger_entry.h"

#include "core/models/row_reader.h"

LedgerEntry LedgerEntry::fromMap(const RowMap& row) {
    const RowReader r(row);
    r.checkText({"inventory", "currency_code", "currency_symbol", "reference_type"});
    r.checkIntegers({"created_at", "updated_at", "deleted_at"});
    return LedgerEntry{
        .date = r.textOr("date", QString()),
        .reference = r.textOr("reference", QString()),
        .account = r.textOr("account", QString()),
        .description = r.textOr("description", QString()),
        .debit = r.numberOr("debit", 0),
        .credit = r.numberOr("credit", 0),
        .balance = r.numberOr("balance", 0),
        .id = r.textOr("id", QString()),
    };
}
