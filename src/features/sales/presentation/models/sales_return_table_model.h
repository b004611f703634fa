#pragma once

#include "features/sales/data/sales_return_with_details.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// The listed credit notes, newest first: the returns table for the wide layout and the texts of one
// expandable card per credit note for the narrow one, in the currency of the current setting.
class SalesReturnTableModel : public QAbstractTableModel {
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
        ColumnCount
    };
    enum Role {
        // The credit note's id.
        IdRole = Qt::UserRole + 1,
        // "Good (Restocked)", "Damaged (Scrap)", or "" when the note names no condition.
        ConditionBadgeRole,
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

    void setReturns(const QList<SalesReturnWithDetails>& returns);
    void setCurrencySymbol(const QString& symbol);
    const SalesReturnWithDetails& returnAt(int row) const { return _returns.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString money(double amount) const;
    QVariant display(const SalesReturnWithDetails& note, int column) const;
    QStringList lineTexts(const SalesReturnWithDetails& note, int role) const;

    QList<SalesReturnWithDetails> _returns;
    QString _currencySymbol = QStringLiteral("₹");
};
