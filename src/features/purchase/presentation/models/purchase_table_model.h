#pragma once

#include "core/models/table_model_base.h"
#include "features/purchase/data/purchase_with_details.h"

#include <QList>
#include <QString>
#include <QStringList>

// The listed purchase bills, newest first, for the bills table and the expandable cards alike.
// Amounts carry the current currency setting's symbol, whatever symbol a bill was recorded under.
// The last four columns are the card's: its second line, its line entries (shown expanded), the
// number of items and its badge's icon; the table hides them.
class PurchaseTableModel : public RowTableModel<PurchaseWithDetails> {
    Q_OBJECT
public:
    enum Column {
        invoice,
        date,
        supplier,
        items,
        taxable,
        tax,
        total,
        status,
        mode,
        cardLine,
        cardItems,
        itemCount,
        cardIcon,
        columnCount_
    };

    explicit PurchaseTableModel(QObject* parent = nullptr);

    void setCurrencySymbol(const QString& symbol);
    const QString& currencySymbol() const { return _symbol; }
    QString money(double amount) const;

    // Per line: "• " + product + " (Batch: " + batch + ")", a tab, quantity + " × " + unit price +
    // " = " + its subtotal before tax; `withTax` adds what the discount takes off and the tax puts on,
    // to the line's total.
    QStringList lineEntries(const PurchaseWithDetails& bill, bool withTax) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QVariant display(const PurchaseWithDetails& bill, int column) const override;
    QVariant sortValue(const PurchaseWithDetails& bill, int column) const override;
    CellTone tone(const PurchaseWithDetails& bill, int column) const override;

private:
    QString _symbol = QStringLiteral("₹");
};
