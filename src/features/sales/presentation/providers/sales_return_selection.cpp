/*
 * Tracks how many units of each line of one sale are to be taken back and in what condition, keeps
 * the amounts within what is still returnable, and turns the chosen lines into draft items.
 */
#include "features/sales/presentation/providers/sales_return_selection.h"

#include <algorithm>
#include <utility>

SalesReturnSelection::SalesReturnSelection(SaleWithDetails sale, QMap<QString, double> returned)
    : _sale(std::move(sale)), _returned(std::move(returned)) {
    // Both lists get one entry per sale line, as the other methods index them by line number
    // unchecked.
    _chosen.fill(0.0, _sale.items.size());
    for (qsizetype i = 0; i < _sale.items.size(); ++i)
        _conditions.append(QStringLiteral("good"));
}

double SalesReturnSelection::alreadyReturned(int index) const {
    return _returned.value(line(index).item.id.value_or(QString()), 0.0);
}

double SalesReturnSelection::returnable(int index) const {
    return std::max(0.0, line(index).item.quantity - alreadyReturned(index));
}

void SalesReturnSelection::increase(int index) {
    // With 1.5 units returnable the steps go 0, 1, 1.5; stepping down from there gives 0.5, then
    // 0.
    _chosen[index] = std::min(chosen(index) + 1.0, returnable(index));
}

void SalesReturnSelection::decrease(int index) {
    _chosen[index] = std::max(chosen(index) - 1.0, 0.0);
}

void SalesReturnSelection::setChosen(int index, double quantity) {
    // The upper bound is never below 0, which std::clamp needs for a valid range.
    _chosen[index] = std::clamp(quantity, 0.0, returnable(index));
}

void SalesReturnSelection::setCondition(int index, const QString& condition) {
    _conditions[index] = condition;
}

bool SalesReturnSelection::hasAnyReturnable() const {
    for (int i = 0; i < lineCount(); ++i)
        if (returnable(i) > 0)
            return true;
    return false;
}

SalesReturnSelection::Submission SalesReturnSelection::submission() const {
    Submission result;
    // The steppers never pass what is returnable, and the store judges again in its transaction.
    for (int i = 0; i < lineCount(); ++i)
        if (chosen(i) > 0)
            result.items.append(SalesReturnDraftItem{line(i).item, chosen(i), condition(i)});
    // A submission carries either items or a refusal, not both.
    if (result.items.isEmpty())
        result.refusal = QStringLiteral("Please select at least 1 item quantity to return");
    return result;
}
