#pragma once

#include "core/models/table_model_base.h"
#include "features/dues/data/customer_due_item.h"
#include "features/dues/data/supplier_due_item.h"

#include <QList>
#include <QString>

#include <optional>

// One open due, whichever side it is on.
struct DueRow {
    QString billId;
    QString invoiceNumber;
    QString date;
    QString partyName;
    std::optional<QString> partyPhone;
    double total = 0;
    double paid = 0;
    double due = 0;
    // As stored; the status chip reads it lower-cased.
    QString status;
};

// The open dues of one side (customers or suppliers) as the dues screen lists them: one row per bill,
// in the order loaded, for the wide table and the narrow cards alike. The last column is the card's
// second line ("Customer: " + name, and " • Phone: " + phone when there is one); the table hides it.
class DuesTableModel : public RowTableModel<DueRow> {
    Q_OBJECT
public:
    enum class Side { customer, supplier };
    enum Column { invoice, date, party, total, paid, due, status, action, partyLine, columnCount_ };
    // The party column: the phone, when there is one (the table's second line of the cell).
    static constexpr int PhoneRole = StateRole + 1;

    explicit DuesTableModel(Side side, QObject* parent = nullptr);

    Side side() const { return _side; }
    void setCustomerDues(const QList<CustomerDueItem>& items);
    void setSupplierDues(const QList<SupplierDueItem>& items);
    // Money is this symbol, a blank and two decimals.
    void setCurrencySymbol(const QString& symbol);
    QString currencySymbol() const { return _symbol; }
    // The phone, when the bill's party has one that is not empty.
    static std::optional<QString> phoneOf(const DueRow& row);
    // "PAID", "PARTIAL" or "UNPAID".
    static QString statusLabel(const QString& status);

    // Adds PhoneRole to the base's roles.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QVariant display(const DueRow& row, int column) const override;
    QVariant sortValue(const DueRow& row, int column) const override;
    CellTone tone(const DueRow& row, int column) const override;

private:
    QString money(double amount) const;

    Side _side;
    QString _symbol = QStringLiteral("₹");
};
