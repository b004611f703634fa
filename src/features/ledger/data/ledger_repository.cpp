#include "features/ledger/data/ledger_repository.h"

#include "core/database/app_database.h"
#include "core/database/row_map.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "features/ledger/data/ledger_posting.h"
#include "features/settings/presentation/providers/settings_provider.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <QStringList>

QList<LedgerEntry> LedgerRepository::getLedgerEntries(const QString& account,
                                                      const QString& searchQuery) const {
    SqlConditions conditions;
    conditions.add(QStringLiteral("deleted_at IS NULL"))
        .matching(QStringLiteral("account"), account)
        .containing({QStringLiteral("reference"), QStringLiteral("account"), QStringLiteral("description")},
                    searchQuery);
    const QList<RowMap> rows = AppDatabase::instance().database()->query(
        QStringLiteral("SELECT * FROM ledger_entries") + conditions.where() +
            QStringLiteral(" ORDER BY created_at DESC"),
        conditions.values());
    QList<LedgerEntry> entries;
    entries.reserve(rows.size());
    for (const RowMap& row : rows)
        entries.append(LedgerEntry::fromMap(row));
    return entries;
}

QList<AccountSummary> LedgerRepository::getAccountSummaries() const {
    const QList<RowMap> rows = AppDatabase::instance().database()->query(QStringLiteral(
        "SELECT account FROM ledger_entries WHERE deleted_at IS NULL GROUP BY account ORDER BY account ASC"));
    QList<AccountSummary> accounts;
    accounts.reserve(rows.size());
    for (const RowMap& row : rows)
        accounts.append(AccountSummary{row.value(QStringLiteral("account")).toText()});
    return accounts;
}

LedgerEntry LedgerRepository::recordManualEntry(const QString& account, const QString& description,
                                                const QString& reference, double debit, double credit,
                                                const QString& currencySymbol, const QString& date) const {
    auto db = AppDatabase::instance().database();
    const qint64 now = Platform::clock().nowMs();
    const QString currencyCode = SettingsProvider::getSavedCurrencyCode();
    const QString accountName = account.trimmed();
    const QString narration = description.trimmed();
    const double balance = debit - credit;

    const QString posted = withTransaction(*db, [&](SqlConnection& tx) {
        const QString typed = reference.trimmed();
        const QString voucher = typed.isEmpty() ? _generateVoucherReference(tx) : typed;
        const LedgerPosting entry{
            .date = date,
            .reference = voucher,
            .account = accountName,
            .description = narration,
            .debit = debit,
            .credit = credit,
            .balance = balance,
            .currencyCode = currencyCode,
            .currencySymbol = currencySymbol,
            .referenceType = QStringLiteral("journal_voucher"),
            .referenceId = SqlValue(),
        };
        entry.post(tx, now);
        return voucher;
    });
    return LedgerEntry{date, posted, accountName, narration, debit, credit, balance};
}

QString LedgerRepository::_generateVoucherReference(SqlConnection& tx) const {
    const QString prefix = QStringLiteral("JV-") +
                           Platform::clock().today().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-');
    const qint64 count =
        tx.queryValue(QStringLiteral("SELECT COUNT(*) as count FROM ledger_entries WHERE reference LIKE ?"),
                      {prefix + QLatin1Char('%')})
            .toInteger();
    return prefix + QString::number(count + 1).rightJustified(4, QLatin1Char('0'));
}
