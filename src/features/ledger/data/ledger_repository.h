#pragma once

#include "core/models/ledger_entry.h"
#include "features/ledger/data/account_summary.h"
#include "features/ledger/data/journal_voucher.h"

#include <QList>
#include <QString>

class SqlConnection;

// Reads the ledger lines every money document posts and posts manual journal vouchers. Deleted
// lines (only a pull can bring one) are never read.
class LedgerRepository {
public:
    static inline const QString dateRefusal = QStringLiteral("Enter a valid date (YYYY-MM-DD)");
    static inline const QString amountRefusal = QStringLiteral("Enter valid positive amount");
    static inline const QString accountRefusal = QStringLiteral("Choose both accounts");
    static inline const QString sameAccountRefusal =
        QStringLiteral("Debit and credit accounts must be different");
    static inline const QString narrationRefusal = QStringLiteral("Enter narration / description");

    // A real calendar date written yyyy-MM-dd, the form every stored date text has.
    static bool isVoucherDate(const QString& text);

    // Newest first. A blank account or "all" means every account, otherwise the trimmed name must
    // match exactly; a blank search narrows nothing, otherwise the trimmed text is a LIKE on the
    // reference, the account and the description.
    QList<LedgerEntry> getLedgerEntries(const QString& account, const QString& searchQuery) const;
    // The distinct account names of the live lines in byte order, whatever the filter and search.
    QList<AccountSummary> getAccountSummaries() const;
    // Posts the voucher as two lines in one transaction, each with its outbox row: the amount as a
    // debit of the debit account and as a credit of the credit account, each line's balance its debit
    // minus its credit. The texts are trimmed; a blank reference takes the day's next voucher number.
    // Refuses (StoreRefusal, nothing written) a date that is not yyyy-MM-dd, an amount that is not a
    // finite number above 0, a missing account or narration and two equal accounts. Throws SqlError
    // when the write fails, leaving nothing behind. Answers the debit line, then the credit line.
    QList<LedgerEntry> recordJournalVoucher(const JournalVoucher& voucher,
                                            const QString& currencySymbol) const;
    // The voucher number the next blank reference would get today, for the voucher form to offer.
    QString suggestVoucherReference() const;

private:
    // "JV-yyyyMMdd-0001" and on for today: one above the highest number of the day that any line
    // carries, deleted ones and typed ones too, so a number is never given twice.
    static QString _generateVoucherReference(SqlConnection& connection);
};
