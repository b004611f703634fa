/*
 * Reads live ledger lines and their account names from SQLite, and posts manual vouchers as pairs
 * of lines. A voucher is trimmed and checked first, and only then does a transaction open in which
 * the reference is settled and LedgerPosting writes the debit line and the credit line. The class
 * keeps no data of its own between calls; the database, the clock and the saved currency code are
 * fetched when needed.
 */
#include "features/ledger/data/ledger_repository.h"

#include "core/database/app_database.h"
#include "core/database/field_check.h"
#include "core/database/row_map.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_statement.h"
#include "core/database/sql_transaction.h"
#include "core/database/text_pool.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/settings_provider.h"
#include "features/ledger/data/ledger_posting.h"
#include "features/sync/data/sync_outbox_repository.h"

#include "core/database/store_refusal.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

QList<LedgerEntry> LedgerRepository::getLedgerEntries(const QString& account,
                                                      const QString& searchQuery) const {
    SqlConditions conditions;
    // The same conditions object supplies both the WHERE text and its bound values, so the
    // placeholders and the values stay in step.
    conditions.add(QStringLiteral("deleted_at IS NULL"))
        .matching(QStringLiteral("account"), account)
        .containing({QStringLiteral("reference"), QStringLiteral("account"), QStringLiteral("description")},
                    searchQuery);
    QList<LedgerEntry> entries;
    TextPool pool;
    auto db = AppDatabase::instance().database();
    // The rowid runs upwards within one created_at: a voucher written as rows 11 and 12 is listed
    // 11, 12, while a later voucher stands above both.
    db->forEachStep(QStringLiteral("SELECT ") + LedgerEntry::selectColumns() +
                        QStringLiteral(" FROM ledger_entries") + conditions.where() +
                        // Lines written together stay in the order they were written.
                        QStringLiteral(" ORDER BY created_at DESC, rowid"),
                    conditions.values(), [&](const SqlStatement& row) {
                        // The quick path reads the columns straight from the running statement.
                        // When it yields no entry, the row is fetched again in full and converted
                        // through fromMap, so the line is still listed.
                        std::optional<LedgerEntry> entry = LedgerEntry::fromStep(row, pool);
                        if (!entry) {
                            entry = LedgerEntry::fromMap(
                                db->query(QStringLiteral("SELECT * FROM ledger_entries WHERE rowid = ?"),
                                          {LedgerEntry::rowId(row)})
                                    .value(0));
                            // SELECT * does not return SQLite's implicit rowid, so it is copied
                            // from the outer step. LedgerLinesModel identifies its rows by it.
                            entry->rowid = LedgerEntry::rowId(row);
                        }
                        entries.append(std::move(*entry));
                    });
    // The list grew by doubling; the lines stay loaded while the screen lives, its spare room need not.
    entries.squeeze();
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

namespace {
// The one account, description and date checks of a voucher; the form shows the same sentences.
void checkVoucher(const JournalVoucher& voucher, const QString& debitAccount, const QString& creditAccount,
                  const QString& narration) {
    // The checks run in a fixed order and the first that fails throws, so a voucher with several
    // mistakes reports only one of them.
    if (!LedgerRepository::isVoucherDate(voucher.date))
        throw StoreRefusal(LedgerRepository::dateRefusal);
    // Written so that NaN is refused too.
    if (!(voucher.amount > 0) || !std::isfinite(voucher.amount))
        throw StoreRefusal(LedgerRepository::amountRefusal);
    FieldCheck::amount(QStringLiteral("Amount"), voucher.amount);
    if (debitAccount.isEmpty() || creditAccount.isEmpty())
        throw StoreRefusal(LedgerRepository::accountRefusal);
    // Both names arrive trimmed, so "Cash Account " and "Cash Account" count as the same account.
    // The comparison is case-sensitive.
    if (debitAccount == creditAccount)
        throw StoreRefusal(LedgerRepository::sameAccountRefusal);
    if (narration.isEmpty())
        throw StoreRefusal(LedgerRepository::narrationRefusal);
}
} // namespace

// The pattern settles the form and the calendar settles the day: 2024-2-9 fails the first test,
// while 2023-02-29 passes it and fails the second.
bool LedgerRepository::isVoucherDate(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return shape.match(text).hasMatch() && QDate::fromString(text, Qt::ISODate).isValid();
}

QList<LedgerEntry> LedgerRepository::recordJournalVoucher(const JournalVoucher& voucher,
                                                          const QString& currencySymbol) const {
    const QString debitAccount = voucher.debitAccount.trimmed();
    const QString creditAccount = voucher.creditAccount.trimmed();
    const QString narration = voucher.description.trimmed();
    // Runs before the database is touched, so a refused voucher never opens a transaction.
    checkVoucher(voucher, debitAccount, creditAccount, narration);

    auto db = AppDatabase::instance().database();
    // One time serves both lines; two clock readings could differ and let the sort order put the
    // credit line above the debit line.
    const qint64 now = Platform::clock().nowMs();
    const QString currencyCode = SettingsProvider::getSavedCurrencyCode();
    const double amount = voucher.amount;

    // The next number is looked up inside the same transaction that writes the lines using it. An
    // exception from either post leaves through withTransaction, so a debit line is not kept
    // without its credit line.
    return withTransaction(*db, [&](SqlConnection& tx) {
        const QString typed = voucher.reference.trimmed();
        const QString reference = typed.isEmpty() ? _generateVoucherReference(tx) : typed;
        QList<LedgerEntry> lines;
        const auto post = [&](const QString& account, double debit, double credit) {
            // For an amount of 250 the debit line gets debit 250, credit 0, balance 250, and the
            // credit line gets 0, 250, -250. The two balances add up to 0.
            const LedgerPosting line{
                .date = voucher.date,
                .reference = reference,
                .account = account,
                .description = narration,
                .debit = debit,
                .credit = credit,
                .balance = debit - credit,
                .currencyCode = currencyCode,
                .currencySymbol = currencySymbol,
                .referenceType = QStringLiteral("journal_voucher"),
                .referenceId = SqlValue(),
            };
            line.post(tx, now);
            // The answer is built from the values just posted and not read back, so no rowid is
            // filled in here.
            lines.append(
                LedgerEntry{voucher.date, reference, account, narration, debit, credit, debit - credit});
        };
        post(debitAccount, amount, 0);
        post(creditAccount, 0, amount);
        return lines;
    });
}

// Reserves nothing: the same number is offered again until some line carries it.
QString LedgerRepository::suggestVoucherReference() const {
    return _generateVoucherReference(*AppDatabase::instance().database());
}

QString LedgerRepository::_generateVoucherReference(SqlConnection& connection) {
    // The day is today's by the clock, not the voucher's business date, so a backdated voucher is
    // still numbered under today.
    const QString prefix = QStringLiteral("JV-") +
                           Platform::clock().today().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-');
    qint64 highest = 0;
    // The first term names the voucher index's own condition, which the day's pattern implies, so the
    // lines are read from that index.
    connection.forEachRow(
        QStringLiteral(
            "SELECT DISTINCT reference FROM ledger_entries WHERE reference LIKE 'JV-%' AND reference LIKE ?"),
        {prefix + QLatin1Char('%')}, [&](const RowMap& row) {
            // With the prefix JV-20240305- the reference JV-20240305-0007 leaves "0007", which
            // reads as 7. A typed JV-20240305-7A does not convert and is passed over.
            bool isNumber = false;
            const qint64 number =
                row.value(QStringLiteral("reference")).toText().mid(prefix.size()).toLongLong(&isNumber);
            if (isNumber && number > highest)
                highest = number;
        });
    // With no numbered line the result ends in 0001, and after 7 in 0008. The padding never cuts,
    // so 9999 is followed by 10000; comparing numbers instead of texts keeps that order right.
    return prefix + QString::number(highest + 1).rightJustified(4, QLatin1Char('0'));
}
