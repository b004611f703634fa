#include "features/ledger/presentation/providers/ledger_provider.h"

#include "core/database/contains_matcher.h"
#include "core/database/database_worker.h"

#include <QDebug>

#include <exception>
#include <tuple>
#include <utility>

LedgerProvider::LedgerProvider(QObject* parent)
    : ListStateHolder(BusinessDataHub::ReloadOrder::Ledger, parent) {
    BusinessDataHub::instance().followBills(this);
    loadLedgerData();
}

template <class Add> void LedgerProvider::forEachListed(Add add) const {
    if (_shown) {
        for (const qsizetype row : *_shown)
            add(_entries.at(row));
    } else {
        for (const LedgerEntry& entry : _entries)
            add(entry);
    }
}

const QList<LedgerEntry>& LedgerProvider::entries() const {
    if (!_shown)
        return _entries;
    if (!_listed) {
        QList<LedgerEntry> listed;
        listed.reserve(_shown->size());
        forEachListed([&](const LedgerEntry& entry) { listed.append(entry); });
        _listed = std::move(listed);
    }
    return *_listed;
}

double LedgerProvider::totalDebits() const {
    double total = 0.0;
    forEachListed([&](const LedgerEntry& entry) { total += entry.debit; });
    return total;
}

double LedgerProvider::totalCredits() const {
    double total = 0.0;
    forEachListed([&](const LedgerEntry& entry) { total += entry.credit; });
    return total;
}

double LedgerProvider::netBalance() const {
    return totalDebits() - totalCredits();
}

void LedgerProvider::loadLedgerData() {
    runRead(
        QStringLiteral("Failed to load ledger data: "),
        [account = _selectedAccount] { return read(account); },
        [this](Loaded& loaded) { return take(loaded); });
}

LedgerProvider::Loaded LedgerProvider::read(const QString& account) {
    const LedgerRepository repository;
    Loaded loaded;
    loaded.entries = repository.getLedgerEntries(account, QString());
    loaded.index = LedgerSearchIndex(loaded.entries);
    // The lines stay replaced when only the account names fail.
    try {
        loaded.accounts = repository.getAccountSummaries();
    } catch (const std::exception& e) {
        loaded.accountsError = QString::fromUtf8(e.what());
    }
    return loaded;
}

std::optional<QString> LedgerProvider::take(Loaded& loaded) {
    std::swap(_entries, loaded.entries);
    std::swap(_index, loaded.index);
    if (!loaded.accountsError)
        std::swap(_accountSummaries, loaded.accounts);
    // The narrowed copy shares the lines before: it goes with them.
    if (_listed)
        loaded.listed = std::exchange(_listed, std::nullopt);
    // The search typed meanwhile applies to the new lines.
    _lastSearch.clear();
    applySearch();
    return loaded.accountsError;
}

void LedgerProvider::searchChanged() {
    applySearch();
    emit changed();
}

void LedgerProvider::applySearch() {
    const QString text = searchQuery().trimmed();
    const ContainsMatcher search(text);
    _listed.reset();
    if (search.isBlank()) {
        _shown.reset();
        _lastSearch.clear();
        _linesModel.setEntries(_entries);
        return;
    }
    // Every match of a text is a match of its beginnings too, so typing on narrows the last rows.
    if (_shown && !_lastSearch.isEmpty() && text.startsWith(_lastSearch))
        _shown = _index.matching(search, *_shown);
    else
        _shown = _index.matching(search);
    _lastSearch = text;
    _linesModel.setEntries(_entries, *_shown);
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
    auto held =
        std::make_tuple(std::exchange(_entries, {}), std::exchange(_index, {}), std::exchange(_listed, {}));
    _shown.reset();
    _lastSearch.clear();
    _accountSummaries.clear();
    _linesModel.setEntries({});
    // Freed on the worker once the model lets go of them, as a load's lines before are.
    DatabaseWorker::instance().discard(std::move(held));
}
