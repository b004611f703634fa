#pragma once

#include "features/sales/data/sales_return_with_details.h"

#include "core/models/table_model_base.h"

#include <QList>
#include <QString>
#include <QStringList>

// The listed credit notes, newest first: the returns table for the wide layout and the texts of one
// expandable card per credit note for the narrow one, in the currency of the current setting.
class SalesReturnTableModel : public RowTableModel<SalesReturnWithDetails> {
    Q_OBJECT
public:
    enum Column {
        ReturnColumn,
        DateColumn,
        InvoiceColumn,
        CustomerColumn,
        ItemsColumn,
        RefundColumn,
        StatusColumn,
        // Hidden in the table, shown on the card: its leading icon, the invoice and customer line,
        // the refund with its minus, the line count and the condition badge.
        IconColumn,
        SubtitleColumn,
        RefundTextColumn,
        ItemCountColumn,
        ConditionBadgeColumn,
        ColumnCount
    };
    enum Role {
        // "Good (Restocked)", "Damaged (Scrap)", or "" when the note names no condition.
        ConditionBadgeRole = TableModelBase::StateRole + 1,
        // "Invoice: " + number + " • Customer: " + name.
        SubtitleRole,
        // "Return Date: " + date.
        DateLineRole,
        // "-" + the refund.
        RefundTextRole,
        // The number of lines + " item(s)".
        ItemCountRole,
        // "Remarks: " + remarks, or "".
        RemarksRole,
        // Per line: the product name; the condition in upper case; "SKU: " + SKU + " • Batch: " +
        // batch; quantity + " × " + unit price + " = " + subtotal.
        LineNamesRole,
        LineConditionsRole,
        LineDetailsRole,
        LineAmountsRole,
        // "Base Refund:", "GST Refunded:" and "TOTAL REFUNDED:" with their money texts.
        AmountLabelsRole,
        AmountTextsRole,
    };

    explicit SalesReturnTableModel(QObject* parent = nullptr);

    void setReturns(const QList<SalesReturnWithDetails>& returns) { setRows(returns); }
    // Only the credit notes at `shown` of `returns`.
    void setReturns(const QList<SalesReturnWithDetails>& returns, const QList<qsizetype>& shown) {
        setRows(returns, shown);
    }
    void setCurrencySymbol(const QString& symbol);
    const SalesReturnWithDetails& returnAt(int row) const { return rowAt(row); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    QVariant display(const SalesReturnWithDetails& note, int column) const override;
    CellTone tone(const SalesReturnWithDetails& note, int column) const override;

private:
    QString money(double amount) const;
    QStringList lineTexts(const SalesReturnWithDetails& note, int role) const;
    static QString conditionBadge(const SalesReturn& note);

    QString _currencySymbol = QStringLiteral("₹");
};
