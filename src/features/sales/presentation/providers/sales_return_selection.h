#pragma once

#include "features/sales/data/sale_with_details.h"
#include "features/sales/data/sales_return_draft_item.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// What the return dialog has chosen to take back from one sale: per line the units and their
// condition, bounded by what the earlier credit notes left. The steppers move by one unit, or by
// the fraction that is left, so a line of 1.5 units can be returned whole.
class SalesReturnSelection {
public:
    // `returned`: units already taken back, by sale item id.
    SalesReturnSelection(SaleWithDetails sale, QMap<QString, double> returned);

    const SaleWithDetails& sale() const { return _sale; }
    int lineCount() const { return static_cast<int>(_sale.items.size()); }
    const SaleItemWithProduct& line(int index) const { return _sale.items.at(index); }

    double alreadyReturned(int index) const;
    // The sold units minus those returned, never below 0.
    double returnable(int index) const;
    double chosen(int index) const { return _chosen.at(index); }
    QString condition(int index) const { return _conditions.at(index); }

    bool canIncrease(int index) const { return chosen(index) < returnable(index); }
    bool canDecrease(int index) const { return chosen(index) > 0; }
    // One unit more, or what is left when that is less.
    void increase(int index);
    // One unit less, not below 0.
    void decrease(int index);
    // A quantity typed or stepped to, kept between 0 and what is returnable.
    void setChosen(int index, double quantity);
    // "good" restocks, "damaged" does not.
    void setCondition(int index, const QString& condition);

    bool hasAnyReturnable() const;

    // The lines with units chosen, or the sentence that says nothing was chosen.
    struct Submission {
        QList<SalesReturnDraftItem> items;
        std::optional<QString> refusal;
    };
    Submission submission() const;

private:
    SaleWithDetails _sale;
    QMap<QString, double> _returned;
    QList<double> _chosen;
    QStringList _conditions;
};
