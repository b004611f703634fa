#pragma once

#include "core/models/ledger_entry.h"
#include "features/ledger/data/account_summary.h"

#include <QList>
#include <QString>

class SqlConnection;

// Reads the ledger lines every money document posts and posts manual journal vouchers. Deleted
// lines (only a pull can bring one) are never read.
class LedgerRepository {
public:
    // Newest first. A blank account or "all" means every account, otherwise the trimmed name must
    // match exactly; a blank search narrows nothing, otherwise the trimmed text is a LIKE on the
    // reference, the account and the description.
    QList<LedgerEntry> getLedgerEntries(const QString& account, const QString& searchQuery) const;
    // The distinct account names of the live lines in byte order, whatever the filter and search.
    QList<AccountSummary> getAccountSummaries() const;
    // Posts one journal-voucher line with its outbox row and answers it. The texts are trimmed; a
    // blank reference takes the day's next voucher number. Amounts and names are not checked: that
    // is the voucher form's task. Throws SqlError when the write fails, leaving nothing behind.
    LedgerEntry recordManualEntry(const QString& account, const QString& description,
                                  const QString& reference, double debit, double credit,
                                  const QString& currencySymbol, const QString& date) const;

private:
    // "JV-yyyyMMdd-0001" and on for today, counting every line of the day's prefix, deleted ones too,
    // inside the open transaction.
    QString _generateVoucherReference(SqlConnection& tx) const;
};
