/*
 * Lists open customer and supplier bills, sums them for the banner, and settles them. Both kinds
 * of payment run through one settle function, which takes its table, texts and accounts from a
 * SettlementSide. It checks the amount, reads the bill inside a transaction, reduces the due, and
 * posts a balanced pair of ledger entries. The lists and sums read the same bill columns that
 * settle writes, so a fully paid bill drops out of them by itself.
 */
#include "features/dues/data/dues_repository.h"

#include "core/database/app_database.h"
#include "core/database/field_check.h"
#include "core/database/row_map.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/providers/settings_provider.h"
#include "core/utils/id_generator.h"
#include "core/utils/number_format.h"
#include "features/dues/data/dues_error.h"
#include "features/ledger/data/ledger_posting.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <QDateTime>
#include <QStringList>

#include <utility>

namespace {
// A due at or below this is settled: it absorbs what is left of rounding.
constexpr double kOpenAbove = 0.001;
// How far a payment may exceed the due and still be taken (as exactly the due).
constexpr double kOverpaymentTolerance = 0.01;

// Both lists: the open bills, narrowed by the search when there is one.
SqlConditions openBills(const QString& alias, const QStringList& searchColumns, const QString& searchQuery) {
    // The alias has to match the one in the caller's FROM clause, and the search columns may name
    // the joined table too.
    SqlConditions conditions;
    // The limit is written into the SQL here and again in getDuesKpiSummary. Both must stay equal
    // to kOpenAbove, or a bill that settle marks as paid could still be listed or counted.
    conditions.add(alias + QStringLiteral(".due_amount > 0.001"))
        .add(alias + QStringLiteral(".deleted_at IS NULL"))
        .containing(searchColumns, searchQuery);
    return conditions;
}

// What differs between settling a customer's and a supplier's due.
struct SettlementSide {
    // Both sides fill this struct by position, so a field added or moved here has to be added or
    // moved in customerSide and supplierSide as well. The table name goes straight into SQL text
    // and must stay a fixed literal.
    QString billTable;
    QString notPositiveMessage;
    // The bill's id is appended to this sentence.
    QString notFoundMessage;
    QString amountWord;
    // Stands in as the ledger reference when the bill has no invoice number.
    QString defaultReference;
    QString referenceType;
    // Customers pay in: the cash side is debited. The shop pays suppliers: the cash side is credited.
    bool cashSideIsDebit;
    // The account opposite the cash side: it is credited when a customer pays and debited when the
    // shop pays a supplier.
    QString partyAccount;
    // Opens a bracket that settle closes after the reference, before the note.
    QString noteDescriptionPrefix;
    QString plainCashDescription;
    // Used for the credit entry of a customer's payment; the supplier side leaves it empty because
    // its party entry is the debit, which takes the debit description.
    QString partyDescription;
    // The counterpart for suppliers, where the cash side is the credit. It is empty for customers
    // for the same reason.
    QString cashDescription;
};

const SettlementSide& customerSide() {
    static const SettlementSide side{
        QStringLiteral("sales"),
        QStringLiteral("Settlement amount must be greater than 0"),
        QStringLiteral("Sale record not found for id: "),
        QStringLiteral("Settlement amount"),
        QStringLiteral("INV"),
        QStringLiteral("customer_payment"),
        true,
        QStringLiteral("Customer Accounts"),
        QStringLiteral("Customer Due Settlement ("),
        QStringLiteral("Customer Due Collection for Invoice "),
        QStringLiteral("Customer Due Cleared for Invoice "),
        QString(),
    };
    return side;
}

const SettlementSide& supplierSide() {
    static const SettlementSide side{
        QStringLiteral("purchases"),
        QStringLiteral("Payment amount must be greater than 0"),
        QStringLiteral("Purchase record not found for id: "),
        QStringLiteral("Payment amount"),
        QStringLiteral("PUR"),
        QStringLiteral("supplier_payment"),
        false,
        QStringLiteral("Accounts Payable"),
        QStringLiteral("Supplier Due Settlement ("),
        QStringLiteral("Supplier Due Payment for Invoice "),
        QString(),
        QStringLiteral("Outward Payment for Supplier Bill "),
    };
    return side;
}

// Card payments land in the till like cash; only bank transfers and UPI reach the bank.
QString cashSideAccount(const QString& paymentMethod) {
    // Any other method, an unknown or empty one included, falls through to the cash account.
    return paymentMethod == QStringLiteral("bank") || paymentMethod == QStringLiteral("upi")
               ? QStringLiteral("Bank Account")
               : QStringLiteral("Cash Account");
}

// Settles one bill on either side. The amount is checked before the database is opened, and the
// checks that need the bill run inside the transaction, ahead of the first write. An exception
// thrown in there leaves through withTransaction, so the bill and its two ledger entries change
// together or not at all.
void settle(const SettlementSide& side, const QString& billId, double amount, const QString& paymentMethod,
            const std::optional<QString>& note) {
    // Written so that NaN is refused too.
    if (!(amount > 0))
        throw DuesError(DuesError::Kind::invalidArgument, side.notPositiveMessage);
    FieldCheck::amount(side.amountWord, amount);

    auto db = AppDatabase::instance().database();
    // The clock is read once, so the ledger date and the update time come from the same moment
    // even around midnight.
    const QDateTime nowLocal = Platform::clock().now();
    const qint64 now = nowLocal.toMSecsSinceEpoch();
    const QString today = nowLocal.date().toString(Qt::ISODate);
    const QString currencySymbol = SettingsProvider::getSavedCurrencySymbol();
    const QString currencyCode = SettingsProvider::getSavedCurrencyCode();
    // A missing note and one of blanks only both end up empty, and are treated as no note further
    // down.
    const QString trimmedNote = note.value_or(QString()).trimmed();

    withTransaction(*db, [&](SqlConnection& tx) {
        // Reading the bill inside the transaction means the due used below is the stored one, not
        // the figure a screen showed earlier. A soft-deleted bill counts as not found.
        const QList<RowMap> bills =
            tx.query(QStringLiteral("SELECT * FROM ") + side.billTable +
                         QStringLiteral(" WHERE id = ? AND deleted_at IS NULL LIMIT 1"),
                     {billId});
        if (bills.isEmpty())
            throw DuesError(DuesError::Kind::badState, side.notFoundMessage + billId);
        const RowMap& bill = bills.first();
        const double paid = bill.value(QStringLiteral("paid_amount")).toDouble();
        const double due = bill.value(QStringLiteral("due_amount")).toDouble();
        const SqlValue number = bill.value(QStringLiteral("invoice_number"));
        const QString reference = number.isNull() ? side.defaultReference : number.toText();

        // With a due of 100, a payment of 100.005 passes and 100.02 is refused.
        if (amount > due + kOverpaymentTolerance)
            throw DuesError(DuesError::Kind::invalidArgument,
                            side.amountWord + QStringLiteral(" (") + NumberFormat::decimal(amount) +
                                QStringLiteral(") exceeds remaining due (") + NumberFormat::decimal(due) +
                                QLatin1Char(')'));
        // From here on the applied amount is used instead of the requested one: 100.005 against a
        // due of 100 is booked as 100 on the bill and in both ledger entries.
        const double applied = amount > due ? due : amount;
        double newDue = due - applied;
        // A remainder too small to count as open becomes exactly 0. Paying 99.9995 of 100 leaves
        // 0.0005, which is stored as 0 with the status paid, while paying 40 leaves 60 and the
        // status partial.
        if (!(newDue > kOpenAbove))
            newDue = 0;
        const QString status = newDue > kOpenAbove ? QStringLiteral("partial") : QStringLiteral("paid");

        auto& outbox = SyncOutboxRepository::instance();
        // Only the columns that a payment moves are listed. The paid amount grows by what was
        // applied, not by the whole due, so a remainder cleared as rounding is not added to it.
        const RowMap changes{
            {QStringLiteral("paid_amount"), paid + applied},
            {QStringLiteral("due_amount"), newDue},
            {QStringLiteral("payment_status"), status},
            {QStringLiteral("updated_at"), now},
        };
        outbox.updateRecorded(tx, side.billTable, billId, changes);

        // Writes one ledger entry for the applied amount, on the debit or the credit side with 0
        // on the other. Both calls below share the date, reference, amount and bill id, which
        // keeps the pair balanced and traceable to its bill.
        const auto post = [&](const QString& account, const QString& description, bool isDebit) {
            const LedgerPosting entry{
                .date = today,
                .reference = reference,
                .account = account,
                .description = description,
                .debit = isDebit ? SqlValue(applied) : SqlValue(0),
                .credit = isDebit ? SqlValue(0) : SqlValue(applied),
                .balance = applied,
                .currencyCode = currencyCode,
                .currencySymbol = currencySymbol,
                .referenceType = side.referenceType,
                .referenceId = billId,
            };
            entry.post(tx, now);
        };

        // The note appears on the debit entry alone. For a customer's invoice INV-7 with the note
        // "cheque 12" it reads "Customer Due Settlement (INV-7): cheque 12"; without a note it
        // reads "Customer Due Collection for Invoice INV-7".
        const QString debitDescription = trimmedNote.isEmpty() ? side.plainCashDescription + reference
                                                               : side.noteDescriptionPrefix + reference +
                                                                     QStringLiteral("): ") + trimmedNote;
        // Both branches post the debit first and the credit second; only the accounts change
        // places.
        if (side.cashSideIsDebit) {
            post(cashSideAccount(paymentMethod), debitDescription, true);
            post(side.partyAccount, side.partyDescription + reference, false);
        } else {
            post(side.partyAccount, debitDescription, true);
            post(cashSideAccount(paymentMethod), side.cashDescription + reference, false);
        }
    });
}
} // namespace

// The LEFT JOIN keeps bills that have no matching customer row. The name saved on the bill wins
// over the customer's present name, and a fixed text covers bills with neither. The column aliases
// are the keys that CustomerDueItem::fromMap looks up, so they have to be renamed together.
QList<CustomerDueItem> DuesRepository::getCustomerDues(const QString& searchQuery) const {
    static const QString select = QStringLiteral(
        "SELECT s.id AS sale_id, s.invoice_number AS invoice_number, s.sale_date AS sale_date, "
        "s.customer_id AS customer_id, "
        "COALESCE(s.customer_name_snapshot, c.name, 'Walk-in Customer') AS customer_name, "
        "c.phone AS customer_phone, s.total_amount AS total_amount, s.paid_amount AS paid_amount, "
        "s.due_amount AS due_amount, s.payment_status AS payment_status, "
        "s.payment_method AS payment_method, s.created_at AS created_at "
        "FROM sales s LEFT JOIN customers c ON c.id = s.customer_id");
    const SqlConditions open =
        openBills(QStringLiteral("s"),
                  {QStringLiteral("s.invoice_number"), QStringLiteral("s.customer_name_snapshot"),
                   QStringLiteral("c.name"), QStringLiteral("c.phone")},
                  searchQuery);
    QList<CustomerDueItem> items;
    // The search values are bound in the order in which the conditions were added. Bills of the
    // same date are ordered by creation time, the latest first.
    for (const RowMap& row : AppDatabase::instance().database()->query(
             select + open.where() + QStringLiteral(" ORDER BY s.sale_date DESC, s.created_at DESC"),
             open.values()))
        items.append(CustomerDueItem::fromMap(row));
    return items;
}

// Mirrors getCustomerDues on the purchases table, with the aliases that SupplierDueItem::fromMap
// expects.
QList<SupplierDueItem> DuesRepository::getSupplierDues(const QString& searchQuery) const {
    static const QString select = QStringLiteral(
        "SELECT p.id AS purchase_id, p.invoice_number AS invoice_number, p.purchase_date AS purchase_date, "
        "p.supplier_id AS supplier_id, "
        "COALESCE(p.supplier_name_snapshot, sp.name, 'Unknown Supplier') AS supplier_name, "
        "sp.phone AS supplier_phone, p.total_amount AS total_amount, p.paid_amount AS paid_amount, "
        "p.due_amount AS due_amount, p.payment_status AS payment_status, "
        "p.payment_method AS payment_method, p.created_at AS created_at "
        "FROM purchases p LEFT JOIN suppliers sp ON sp.id = p.supplier_id");
    const SqlConditions open =
        openBills(QStringLiteral("p"),
                  {QStringLiteral("p.invoice_number"), QStringLiteral("p.supplier_name_snapshot"),
                   QStringLiteral("sp.name"), QStringLiteral("sp.phone")},
                  searchQuery);
    QList<SupplierDueItem> items;
    for (const RowMap& row : AppDatabase::instance().database()->query(
             select + open.where() + QStringLiteral(" ORDER BY p.purchase_date DESC, p.created_at DESC"),
             open.values()))
        items.append(SupplierDueItem::fromMap(row));
    return items;
}

// Runs one aggregate query per table, each without a join because no name or phone is needed.
DuesKpiSummary DuesRepository::getDuesKpiSummary() const {
    auto db = AppDatabase::instance().database();
    const auto figures = [&](const QString& table) {
        // SUM over no rows is NULL in SQL, hence the COALESCE; COUNT gives 0 by itself. A table
        // without open bills therefore yields 0 and 0.
        const RowMap row =
            db->query(
                  QStringLiteral("SELECT COALESCE(SUM(due_amount), 0.0) AS total, COUNT(*) AS count FROM ") +
                  table + QStringLiteral(" WHERE due_amount > 0.001 AND deleted_at IS NULL"))
                .value(0);
        return std::pair<double, qint64>{row.value(QStringLiteral("total")).toDouble(),
                                         row.value(QStringLiteral("count")).toInteger()};
    };
    const auto [receivables, receivableCount] = figures(QStringLiteral("sales"));
    const auto [payables, payableCount] = figures(QStringLiteral("purchases"));
    return DuesKpiSummary{receivables, receivableCount, payables, payableCount};
}

void DuesRepository::recordCustomerDuePayment(const QString& saleId, double amount,
                                              const QString& paymentMethod,
                                              const std::optional<QString>& note) const {
    settle(customerSide(), saleId, amount, paymentMethod, note);
}

void DuesRepository::recordSupplierDuePayment(const QString& purchaseId, double amount,
                                              const QString& paymentMethod,
                                              const std::optional<QString>& note) const {
    settle(supplierSide(), purchaseId, amount, paymentMethod, note);
}
