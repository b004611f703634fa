/*
 * Holds the sales history: it loads the invoices and credit notes, narrows them by search and
 * keeps the totals of the rows shown. A load hands read() a copy of the filter, and take() swaps
 * the result into the members and runs applySearch(), which picks the rows, fills both models and
 * has workOutFigures() add them up. A new search enters at applySearch() and queries nothing. The
 * record, index and figure lists correspond by row number, so they must be replaced together, and
 * saved row numbers must go with them. Sales opened in full are kept in _opened until the next
 * load.
 */
#include "features/sales/presentation/providers/sales_provider.h"

#include "core/database/contains_matcher.h"
#include "core/database/database_worker.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <tuple>
#include <utility>

SalesProvider::SalesProvider(QObject* parent) : ListStateHolder(BusinessDataHub::ReloadOrder::Sales, parent) {
    BusinessDataHub::instance().followBills(this);
    // The model gets an invoice's lines through opened(), so an expanded card and any other caller
    // of opened() share one kept copy until the next load.
    _invoiceModel.setLineReader(
        [this](const QString& saleId, QString* error) -> std::optional<QList<SaleItemWithProduct>> {
            const std::optional<SaleWithDetails> sale = opened(saleId, error);
            if (!sale)
                return std::nullopt;
            return sale->items;
        });
    loadSales();
}

int SalesProvider::totalInvoicesCount() const {
    // An engaged but empty row list means that the search matched nothing. With 200 sales loaded,
    // no search gives 200, three matches give 3 and no match gives 0.
    return static_cast<int>(_shownSales ? _shownSales->size() : _loadedSales.size());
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
    return static_cast<int>(_shownReturns ? _shownReturns->size() : _loadedReturns.size());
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

namespace {
// Appends one entry per record in list order, so a row number found in the index is also the row
// in the loaded list.
template <class Record> void indexTexts(const QList<Record>& loaded, ContainsIndex& index) {
    index.clear();
    index.reserve(loaded.size(), loaded.size() * 32);
    for (const Record& record : loaded) {
        // A close or a later load stops the build as it stops the read's statements.
        DatabaseWorker::checkStop();
        index.append(SalesRepository::searchTexts(record));
    }
}
} // namespace

void SalesProvider::indexSales(Loaded& loaded) {
    indexTexts(loaded.sales, loaded.saleIndex);
    loaded.saleFigures.reserve(loaded.sales.size());
    const QLatin1StringView cash("cash");
    // A cash bill of 100 with 30 due gives 70 paid in cash; one of 100 by another method gives 0.
    // A due above the total also gives 0 instead of a negative amount.
    for (const ListedSale& s : std::as_const(loaded.sales)) {
        // Exactly "cash"; a part-paid bill's due was not paid at all yet.
        const double paid = s.paymentMethod == cash ? std::max(0.0, s.totalAmount - s.dueAmount) : 0.0;
        loaded.saleFigures.append({s.totalAmount, paid});
    }
}

// Needs loaded.returns to be set, since it is dereferenced unchecked; read() assigns it just
// before.
void SalesProvider::indexReturns(Loaded& loaded) {
    indexTexts(*loaded.returns, loaded.returnIndex);
    loaded.returnFigures.reserve(loaded.returns->size());
    const QLatin1StringView good("good");
    for (const SalesReturnWithDetails& r : std::as_const(*loaded.returns)) {
        Figures note;
        note.refunds = r.salesReturn.totalAmount;
        for (const SalesReturnItemWithProduct& line : r.items) {
            // Fractions are cut per line before the sum: 2.7 units count as 2, and two lines of
            // 0.5 count as 0, not 1.
            const int units = static_cast<int>(std::trunc(line.item.quantity));
            // Any condition other than exactly "good" counts as damaged, including one that is
            // unknown or spelled in another case.
            if (line.item.condition == good)
                note.restocked += units;
            else
                note.damaged += units;
        }
        loaded.returnFigures.append(note);
    }
}

namespace {
// Calls `add` with each shown row: those listed, or every row of `count` when none are.
template <class Add>
void forEachShown(const std::optional<QList<qsizetype>>& shown, qsizetype count, Add add) {
    if (shown) {
        for (const qsizetype row : *shown)
            add(row);
    } else {
        for (qsizetype row = 0; row < count; ++row)
            add(row);
    }
}
} // namespace

void SalesProvider::workOutFigures() {
    // Starts from zero on each call, so nothing carries over from the previous search. The shown
    // rows index the figure lists directly and must therefore come from the same load.
    Figures figures;
    forEachShown(_shownSales, _saleFigures.size(), [&](qsizetype row) {
        const SaleFigures& sale = _saleFigures.at(row);
        figures.revenue += sale.total;
        figures.cash += sale.paidInCash;
        // What is not paid in cash lands here, so cash and other add up to the revenue: the cash
        // bill of 100 with 30 due adds 70 and 30.
        figures.other += sale.total - sale.paidInCash;
    });
    forEachShown(_shownReturns, _returnFigures.size(), [&](qsizetype row) {
        const Figures& note = _returnFigures.at(row);
        figures.refunds += note.refunds;
        figures.restocked += note.restocked;
        figures.damaged += note.damaged;
    });
    _figures = figures;
}

void SalesProvider::loadSales() {
    // The filter is captured by value and the read does not capture this, so changing the filter
    // during a read cannot alter the query already under way.
    runRead(
        QStringLiteral("Failed to load sales history: "),
        [filter = _paymentMethodFilter] { return read(filter); },
        [this](Loaded& loaded) { return take(loaded); });
}

SalesProvider::Loaded SalesProvider::read(const QString& paymentMethodFilter) {
    // A repository of its own: this function is static and reaches no member of the provider while
    // it runs on the worker.
    const SalesRepository repository;
    Loaded loaded;
    // Outside the try block, so a failure here leaves the function and neither list is replaced.
    loaded.sales = repository.getSales(paymentMethodFilter, QString());
    indexSales(loaded);
    // One list at a time: a failure in the returns still shows the new sales.
    try {
        loaded.returns = repository.getSalesReturns(QString());
        indexReturns(loaded);
    } catch (const std::exception& e) {
        // Also needed when indexReturns() throws after the list was read: take() would otherwise
        // accept notes whose index and figures are incomplete.
        loaded.returns.reset();
        loaded.returnsError = QString::fromUtf8(e.what());
    }
    return loaded;
}

std::optional<QString> SalesProvider::take(Loaded& loaded) {
    // The kept sales may differ from what was just read, so they are read again when next opened.
    _opened.clear();
    std::swap(_loadedSales, loaded.sales);
    std::swap(_saleIndex, loaded.saleIndex);
    std::swap(_saleFigures, loaded.saleFigures);
    // Without new credit notes the previous list, index and figures stay as a matching set.
    if (loaded.returns) {
        std::swap(_loadedReturns, *loaded.returns);
        std::swap(_returnIndex, loaded.returnIndex);
        std::swap(_returnFigures, loaded.returnFigures);
    }
    // The search typed meanwhile applies to the new lists.
    _typed.clear();
    applySearch();
    // May be an error text although the new sales are already in place, when only the credit notes
    // failed.
    return loaded.returnsError;
}

void SalesProvider::searchChanged() {
    applySearch();
    emit changed();
}

void SalesProvider::applySearch() {
    const QString text = searchQuery().trimmed();
    // After typing "a", "ab" and "abc", changing the text to "abd" drops "abc" and narrows the
    // rows of "ab"; deleting back to "ab" takes its saved rows without searching. The comparison
    // of beginnings is case-sensitive, so going from "ab" to "Ab" merely starts again from the
    // whole list.
    const ContainsMatcher search(text);
    // Searches that do not lead to this one are dropped. Every match of a text is also a match of
    // each of its beginnings, so the longest of those that remains is narrowed instead of the whole
    // list.
    while (!_typed.isEmpty() && !text.startsWith(_typed.last().search))
        _typed.removeLast();
    if (search.isBlank()) {
        _shownSales.reset();
        _shownReturns.reset();
    } else if (!_typed.isEmpty() && _typed.last().search == text) {
        _shownSales = _typed.last().saleRows;
        _shownReturns = _typed.last().returnRows;
    } else {
        Narrowed next{text, {}, {}};
        if (_typed.isEmpty()) {
            next.saleRows = _saleIndex.matching(search);
            next.returnRows = _returnIndex.matching(search);
        } else {
            next.saleRows = _saleIndex.matching(search, _typed.last().saleRows);
            next.returnRows = _returnIndex.matching(search, _typed.last().returnRows);
        }
        // Copied before next is moved into _typed, which would leave its row lists empty.
        _shownSales = next.saleRows;
        _shownReturns = next.returnRows;
        _typed.append(std::move(next));
    }
    if (_shownSales)
        _invoiceModel.setSales(_loadedSales, *_shownSales);
    else
        _invoiceModel.setSales(_loadedSales);
    if (_shownReturns)
        _returnModel.setReturns(_loadedReturns, *_shownReturns);
    else
        _returnModel.setReturns(_loadedReturns);
    workOutFigures();
}

void SalesProvider::setPaymentMethodFilter(const QString& method) {
    // Stored first because loadSales() copies it for the read. Setting the same value again also
    // reloads.
    _paymentMethodFilter = method;
    loadSales();
}

// Reads on each call and keeps nothing. An empty map means that nothing was returned earlier only
// if error is empty too.
SalesProvider::ReturnedQuantities SalesProvider::getReturnedQuantitiesForSale(const QString& saleId) const {
    try {
        return {_repository.getReturnedQuantitiesForSale(saleId), std::nullopt};
    } catch (const std::exception& e) {
        return {{},
                QStringLiteral("Could not read the earlier returns of this invoice: ") +
                    QString::fromUtf8(e.what())};
    }
}

std::optional<SaleWithDetails> SalesProvider::opened(const QString& saleId, QString* error) {
    // Gives out a copy, so a later load that clears _opened does not affect the caller.
    if (const auto found = _opened.constFind(saleId); found != _opened.constEnd())
        return *found;
    // Failures are not kept, so the next call tries again. The error pointer may be null and is
    // left untouched on success, so callers should judge by the returned value.
    const auto fail = [error](const QString& reason) -> std::optional<SaleWithDetails> {
        if (error)
            *error = QStringLiteral("Could not read this invoice: ") + reason;
        return std::nullopt;
    };
    try {
        std::optional<SaleWithDetails> sale = _repository.getSale(saleId);
        if (!sale)
            return fail(QStringLiteral("it is no longer in the file."));
        return *_opened.insert(saleId, std::move(*sale));
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

std::optional<SaleBilling> SalesProvider::billingOf(const Sale& sale, QString* error) const {
    try {
        return _repository.billingOf(sale);
    } catch (const std::exception& e) {
        if (error)
            *error =
                QStringLiteral("Could not read how this invoice was billed: ") + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<SalesReturn> SalesProvider::submitReturn(const QList<SalesReturnDraftItem>& items,
                                                       const std::optional<QString>& remarks,
                                                       const QString& saleId) {
    // Filled inside the write and left empty if the repository throws, which is how the caller
    // learns of a failure.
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
    _opened.clear();
    // The old lists stay alive in held until both models have been given the empty ones; only then
    // are they handed over to be freed.
    auto held = std::make_tuple(std::exchange(_loadedSales, {}), std::exchange(_loadedReturns, {}),
                                std::exchange(_saleIndex, {}), std::exchange(_returnIndex, {}));
    // Must precede workOutFigures(), or old row numbers would index the emptied figure lists.
    _shownSales.reset();
    _shownReturns.reset();
    _saleFigures.clear();
    _returnFigures.clear();
    _invoiceModel.setSales(_loadedSales);
    _returnModel.setReturns(_loadedReturns);
    workOutFigures();
    // Freed on the worker once the models let go of them, as a load's lists before are.
    DatabaseWorker::instance().discard(std::move(held));
}
