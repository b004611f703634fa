#include "features/ledger/presentation/providers/ledger_provider.h"

#include <QDebug>

#include <exception>

LedgerProvider::LedgerProvider(QObject* parent)
    : ListStateHolder(BusinessDataHub::ReloadOrder::Ledger, parent) {
    BusinessDataHub::instance().followBills(this);
    loadLedgerData();
}

double LedgerProvider::totalDebits() const {
    double total = 0.0;
    for (const LedgerEntry& entry : _entries)
        total += entry.debit;
    return total;
}

double LedgerProvider::totalCredits() const {
    double total = 0.0;
    for (const LedgerEntry& entry : _entries)
        total += entry.credit;
    return total;
}

double LedgerProvider::netBalance() const {
    return totalDebits() - totalCredits();
}

void LedgerProvider::loadLedgerData() {
    runLoad(QStringLiteral("Failed to load ledger data: "), [this] {
        // The lines stay replaced when only the account names fail.
        _entries = _repository.getLedgerEntries(_selectedAccount, searchQuery());
        _linesModel.setEntries(_entries);
        _accountSummaries = _repository.getAccountSummaries();
    });
}

void LedgerProvider::setAccountFilter(const QString& account) {
    _selectedAccount = account;
    loadLedgerData();
}

bool LedgerProvider::postJournalEntry(const JournalVoucher& voucher, const QString& currencySymbol) {
    return runWrite(QStringLiteral("Failed to post journal entry: "),
                    [&] { _repository.recordJournalVoucher(voucher, currencySymbol); });
}

QString LedgerProvider::suggestVoucherReference() const {
    try {
        return _repository.suggestVoucherReference();
    } catch (const std::exception& e) {
        qWarning() << "No voucher number to offer:" << e.what();
        return QString();
    }
}

// Another business's ledger must never show, so the lines go before the new file is read.
void LedgerProvider::clearItems() {
    _entries.clear();
    _accountSummaries.clear();
    _linesModel.setEntries({});
}
