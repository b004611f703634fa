#pragma once

#include "core/models/ledger_entry.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// The ledger lines as the ledger screen lists them, newest first as loaded, for the wide table and the
// narrow cards alike. Views paint only the rows they show, so the list may hold every line of the
// file. The last column is the line's own debit minus its credit.
class LedgerLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { date, reference, account, description, debit, credit, net, columnCount_ };
    enum Role {
        // The line's id, on every column.
        IdRole = Qt::UserRole + 1,
        // Raw value to sort by: texts, or the amount as a double.
        SortRole,
        // "debit", "credit" or "none" on the amount columns (which side the line is on), and
        // "negative" or "none" on the net column.
        StateRole,
    };

    explicit LedgerLinesModel(QObject* parent = nullptr);

    // Shares the list; one reset.
    void setEntries(const QList<LedgerEntry>& entries);
    void setCurrencySymbol(const QString& symbol);
    QString currencySymbol() const { return _symbol; }
    const LedgerEntry& entryAt(int row) const { return _entries.at(row); }
    // The symbol, a blank and two decimals; a negative amount keeps its minus after the blank.
    QString money(double amount) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString _symbol = QStringLiteral("₹");
    QList<LedgerEntry> _entries;
};
