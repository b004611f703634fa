#pragma once

#include "features/dues/data/customer_due_item.h"
#include "features/dues/data/supplier_due_item.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

// The open dues of one side (customers or suppliers) as the dues screen lists them: one row per bill,
// in the order loaded. The same rows feed the wide table and the narrow cards.
class DuesTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Side { customer, supplier };
    enum Column { invoice, date, party, total, paid, due, status, action, columnCount_ };
    enum Role {
        // The bill's id, on every column.
        IdRole = Qt::UserRole + 1,
        // Raw value to sort by: texts, or the amount as a double.
        SortRole,
        // The status column: "paid", "partial" or "unpaid".
        StateRole,
        // The party column: the phone, when there is one.
        SecondLineRole,
    };

    // One due, whichever side it is on.
    struct Row {
        QString billId;
        QString invoiceNumber;
        QString date;
        QString partyName;
        std::optional<QString> partyPhone;
        double total = 0;
        double paid = 0;
        double due = 0;
        // Lower-cased: "paid", "partial" or "unpaid" (anything else reads as "unpaid").
        QString status;
    };

    explicit DuesTableModel(Side side, QObject* parent = nullptr);

    Side side() const { return _side; }
    void setCustomerDues(const QList<CustomerDueItem>& items);
    void setSupplierDues(const QList<SupplierDueItem>& items);
    // Money is this symbol, a blank and two decimals.
    void setCurrencySymbol(const QString& symbol);
    QString currencySymbol() const { return _symbol; }

    const Row& rowAt(int row) const { return _rows.at(row); }
    // The row of a bill, or -1.
    int rowOf(const QString& billId) const;
    // "PAID", "PARTIAL" or "UNPAID".
    static QString statusLabel(const QString& status);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void replaceRows(QList<Row> rows);
    QString money(double amount) const;

    Side _side;
    QString _symbol = QStringLiteral("₹");
    QList<Row> _rows;
};
