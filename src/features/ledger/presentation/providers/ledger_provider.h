#pragma once

#include "core/models/ledger_entry.h"
#include "core/providers/list_state_holder.h"
#include "features/ledger/data/account_summary.h"
#include "features/ledger/data/ledger_repository.h"
#include "features/ledger/presentation/models/ledger_lines_model.h"
#include "features/ledger/presentation/providers/ledger_search_index.h"

#include <QList>
#include <QString>

#include <optional>

// The ledger lines and account names of the ledger screen, and the posting of journal vouchers.
// Reloaded (on the database worker) by its account filter, a voucher, a completed sale and a pull; the
// search narrows the loaded lines in memory with the query's own rules. Nothing here throws: a failure
// becomes the error text.
class LedgerProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads at once and joins the reload after a pull and on a business change.
    explicit LedgerProvider(QObject* parent = nullptr);

    // The listed lines: those of the account filter that the search lets through, newest first.
    const QList<LedgerEntry>& entries() const;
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
    struct Loaded {
        QList<LedgerEntry> entries;
        LedgerSearchIndex index;
        QList<AccountSummary> accounts;
        std::optional<QString> accountsError;
        // Once taken, the listed copy of the lines before.
        std::optional<QList<LedgerEntry>> listed;
    };
    static Loaded read(const QString& account);
    // Takes the lines of the answer, leaving those it held in it.
    std::optional<QString> take(Loaded& loaded);

    void reload() override { loadLedgerData(); }
    void clearItems() override;
    void searchChanged() override;
    void applySearch();
    template <class Add> void forEachListed(Add add) const;

    LedgerRepository _repository;
    // Every line of the account filter, as the last load read them, and their search texts.
    QList<LedgerEntry> _entries;
    LedgerSearchIndex _index;
    // The rows of _entries the search lets through; none while it is blank.
    std::optional<QList<qsizetype>> _shown;
    // The last search and its rows: typing on narrows them instead of every line.
    QString _lastSearch;
    // The listed lines as a list, made when first asked for after a change.
    mutable std::optional<QList<LedgerEntry>> _listed;
    QList<AccountSummary> _accountSummaries;
    QString _selectedAccount = QStringLiteral("all");
    LedgerLinesModel _linesModel;
};
