#pragma once

#include "core/models/ledger_entry.h"
#include "core/models/table_model_base.h"

#include <QList>
#include <QString>

// The ledger lines as the ledger screen lists them, newest first as loaded, for the wide table and the
// narrow cards alike. Views paint only the rows they show, so the list may hold every line of the
// file. The net column is the line's own debit minus its credit. The last two columns are the card's
// amount ("+ " with the debit, else "- " with the credit) and its second line (reference,
// description and the whole date); the table hides them.
class LedgerLinesModel : public RowTableModel<LedgerEntry> {
    Q_OBJECT
public:
    enum Column {
        date,
        reference,
        account,
        description,
        debit,
        credit,
        net,
        cardAmount,
        cardLine,
        columnCount_
    };

    explicit LedgerLinesModel(QObject* parent = nullptr);

    // Shares the list; one reset.
    void setEntries(const QList<LedgerEntry>& entries);
    // Only the lines at `shown` of `entries`, in that order.
    void setEntries(const QList<LedgerEntry>& entries, const QList<qsizetype>& shown);
    void setCurrencySymbol(const QString& symbol);
    QString currencySymbol() const { return _symbol; }
    // The symbol, a blank and two decimals; a negative amount keeps its minus after the blank.
    QString money(double amount) const;

    // Adds the whole date as the date cell's tooltip.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QVariant display(const LedgerEntry& entry, int column) const override;
    QVariant sortValue(const LedgerEntry& entry, int column) const override;
    CellTone tone(const LedgerEntry& entry, int column) const override;

private:
    QString _symbol = QStringLiteral("₹");
};
