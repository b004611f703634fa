#include "features/ledger/presentation/providers/ledger_provider.h"

#include "core/providers/business_data_hub.h"

#include <exception>

LedgerProvider::LedgerProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Ledger, this, [this] { loadLedgerData(); }, [this] { clear(); });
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
    _isLoading = true;
    _errorMessage.reset();
    emit changed();
    try {
        // The lines stay replaced when only the account names fail.
        _entries = _repository.getLedgerEntries(_selectedAccount, _searchQuery);
        _accountSummaries = _repository.getAccountSummaries();
    } catch (const std::exception& e) {
        _errorMessage = QStringLiteral("Failed to load ledger data: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

void LedgerProvider::setAccountFilter(const QString& account) {
    _selectedAccount = account;
    loadLedgerData();
}

void LedgerProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadLedgerData();
}

bool LedgerProvider::postJournalEntry(const QString& account, const QString& description,
                                      const QString& reference, double debit, double credit,
                                      const QString& currencySymbol, const QString& date) {
    try {
        _repository.recordManualEntry(account, description, reference, debit, credit, currencySymbol, date);
    } catch (const std::exception& e) {
        _errorMessage = QStringLiteral("Failed to post journal entry: ") + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadLedgerData();
    return true;
}

// Another business's ledger must never show, so the lines go before the new file is read.
void LedgerProvider::clear() {
    _entries.clear();
    _accountSummaries.clear();
    _errorMessage.reset();
    emit changed();
}
