#pragma once

#include "core/models/ledger_entry.h"
#include "core/providers/list_state_holder.h"
#include "features/ledger/data/account_summary.h"
#include "features/ledger/data/ledger_repository.h"
#include "features/ledger/presentation/models/ledger_lines_model.h"

#include <QList>
#include <QString>

#include <optional>

// The ledger lines and account names of the ledger screen, and the posting of journal vouchers.
// Reloaded by its own filters, a voucher, a completed sale and a pull. Nothing here throws: a failure
// becomes the error text.
class LedgerProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads at once and joins the reload after a pull and on a business change.
    explicit LedgerProvider(QObject* parent = nullptr);

    const QList<LedgerEntry>& entries() const { return _entries; }
    const QList<AccountSummary>& accountSummaries() const { return _accountSummaries; }
    const std::optional<QString>& errorMessage() const { return error(); }
    QString selectedAccount() const { return _selectedAccount; }
    // The lines as an item model, reset after every load that replaced them.
    LedgerLinesModel* linesModel() { return &_linesModel; }

    // Over the listed lines, so they follow the account filter and the search.
    double totalDebits() const;
    double totalCredits() const;
    double netBalance() const;

    void loadLedgerData();
    // Stores the text as given and reloads.
    void setAccountFilter(const QString& account);
    // True when the voucher's two lines were posted (then the ledger is reloaded, even if that reload
    // fails); false with the reason in errorMessage() otherwise.
    bool postJournalEntry(const JournalVoucher& voucher, const QString& currencySymbol);
    // The reference a new voucher is offered; empty when the file cannot be read (a blank reference
    // is numbered when the voucher is posted).
    QString suggestVoucherReference() const;

private:
    void reload() override { loadLedgerData(); }
    void clearItems() override;

    LedgerRepository _repository;
    QList<LedgerEntry> _entries;
    QList<AccountSummary> _accountSummaries;
    QString _selectedAccount = QStringLiteral("all");
    LedgerLinesModel _linesModel;
};
