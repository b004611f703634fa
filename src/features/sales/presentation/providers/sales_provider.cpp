#include "features/sales/presentation/providers/sales_provider.h"

#include "core/database/contains_matcher.h"

#include <cmath>
#include <exception>

SalesProvider::SalesProvider(QObject* parent) : ListStateHolder(BusinessDataHub::ReloadOrder::Sales, parent) {
    BusinessDataHub::instance().followBills(this);
    loadSales();
}

int SalesProvider::totalInvoicesCount() const {
    return static_cast<int>(_sales.size());
}

double SalesProvider::totalSalesRevenue() const {
    return _figures.revenue;
}

double SalesProvider::totalCashRevenue() const {
    return _figures.cash;
}

double SalesProvider::totalOtherRevenue() const {
    return _figures.other;
}

int SalesProvider::totalSalesReturnsCount() const {
    return static_cast<int>(_returns.size());
}

double SalesProvider::totalSalesReturnsAmount() const {
    return _figures.refunds;
}

int SalesProvider::totalRestockedItemsCount() const {
    return _figures.restocked;
}

int SalesProvider::totalDamagedItemsCount() const {
    return _figures.damaged;
}

void SalesProvider::workOutFigures() {
    Figures figures;
    const QLatin1StringView cash("cash");
    for (const SaleWithDetails& s : std::as_const(_sales)) {
        const double total = s.sale.totalAmount;
        figures.revenue += total;
        // Exactly "cash"; the size first, as most methods are not.
        if (s.sale.paymentMethod.size() == cash.size() && s.sale.paymentMethod == cash)
            figures.cash += total;
        else
            figures.other += total;
    }
    const QLatin1StringView good("good");
    for (const SalesReturnWithDetails& r : std::as_const(_returns)) {
        figures.refunds += r.salesReturn.totalAmount;
        for (const SalesReturnItemWithProduct& line : r.items) {
            const int units = static_cast<int>(std::trunc(line.item.quantity));
            if (line.item.condition == good)
                figures.restocked += units;
            else
                figures.damaged += units;
        }
    }
    _figures = figures;
}

void SalesProvider::loadSales() {
    runLoad(QStringLiteral("Failed to load sales history: "), [this] {
        // One list at a time: a failure in the returns still shows the new sales.
        _loadedSales = _repository.getSales(_paymentMethodFilter, QString());
        _typed.clear();
        applySearch();
        _loadedReturns = _repository.getSalesReturns(QString());
        _typed.clear();
        applySearch();
    });
}

void SalesProvider::searchChanged() {
    applySearch();
    emit changed();
}

namespace {
// The records of `loaded` the search lets through; the loaded list itself (shared, not copied) when
// that is all of them.
template <class Record> QList<Record> narrowed(const QList<Record>& loaded, const ContainsMatcher& search) {
    if (search.isBlank())
        return loaded;
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < loaded.size(); ++i)
        if (SalesRepository::matches(loaded.at(i), search))
            kept.append(i);
    if (kept.size() == loaded.size())
        return loaded;
    QList<Record> records;
    records.reserve(kept.size());
    for (const qsizetype i : std::as_const(kept))
        records.append(loaded.at(i));
    return records;
}
} // namespace

void SalesProvider::applySearch() {
    const QString text = searchQuery().trimmed();
    const ContainsMatcher search(text);
    // Searches that do not lead to this one are dropped. Every match of a text is also a match of
    // each of its beginnings, so the longest of those that remains is narrowed instead of the whole
    // list.
    while (!_typed.isEmpty() && !text.startsWith(_typed.last().search))
        _typed.removeLast();
    if (search.isBlank()) {
        _sales = _loadedSales;
        _returns = _loadedReturns;
    } else if (!_typed.isEmpty() && _typed.last().search == text) {
        _sales = _typed.last().sales;
        _returns = _typed.last().returns;
    } else {
        _sales = narrowed(_typed.isEmpty() ? _loadedSales : _typed.last().sales, search);
        _returns = narrowed(_typed.isEmpty() ? _loadedReturns : _typed.last().returns, search);
        _typed.append({text, _sales, _returns});
    }
    _invoiceModel.setSales(_sales);
    _returnModel.setReturns(_returns);
    workOutFigures();
}

void SalesProvider::setPaymentMethodFilter(const QString& method) {
    _paymentMethodFilter = method;
    loadSales();
}

SalesProvider::ReturnedQuantities SalesProvider::getReturnedQuantitiesForSale(const QString& saleId) const {
    try {
        return {_repository.getReturnedQuantitiesForSale(saleId), std::nullopt};
    } catch (const std::exception& e) {
        return {{},
                QStringLiteral("Could not read the earlier returns of this invoice: ") +
                    QString::fromUtf8(e.what())};
    }
}

std::optional<SalesReturn> SalesProvider::submitReturn(const QList<SalesReturnDraftItem>& items,
                                                       const std::optional<QString>& remarks,
                                                       const QString& saleId) {
    std::optional<SalesReturn> recorded;
    // The history reloads with the write; the stock log, the ledger and the figures hear of it.
    if (runWrite(QStringLiteral("Failed to process return: "),
                 [&] { recorded = _repository.processSalesReturn(items, remarks, saleId); }))
        BusinessDataHub::instance().announceBillWritten(this);
    return recorded;
}

// Another business's sales must never show, so the lists go before the new file is read.
void SalesProvider::clearItems() {
    _typed.clear();
    _loadedSales.clear();
    _loadedReturns.clear();
    _sales.clear();
    _returns.clear();
    _invoiceModel.setSales(_sales);
    _returnModel.setReturns(_returns);
    workOutFigures();
}
