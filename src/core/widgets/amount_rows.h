#pragma once

#include "core/models/cell_tone.h"

#include <QHash>
#include <QWidget>

class QGridLayout;
class QLabel;

// Rows of a summary: a label on the left and an amount on the right ("Subtotal", "CGST", "Round Off",
// "Total"), built once and set in place. Rows are named by a key; a total row is larger and bold.
// Amounts are written with NumberFormat::currency; a row marked signed shows "+" before a positive
// amount (the round-off). Text is plain.
class AmountRows : public QWidget {
    Q_OBJECT
public:
    enum class Style { normal, muted, total };

    explicit AmountRows(QWidget* parent = nullptr);

    void setCurrencySymbol(const QString& symbol);
    void addRow(const QString& key, const QString& label, Style style = Style::normal,
                bool signedAmount = false);
    // A thin line under the rows added so far.
    void addDivider();

    void setAmount(const QString& key, double amount);
    // A value that is no amount ("3 items").
    void setText(const QString& key, const QString& text);
    void setLabel(const QString& key, const QString& label);
    // The amount's colour, from the theme.
    void setTone(const QString& key, CellTone tone);
    void setRowVisible(const QString& key, bool visible);
    // Whether the row is set to show (false for a key no row has).
    bool isRowShown(const QString& key) const;

    QString amountText(const QString& key) const;
    QString labelText(const QString& key) const;

private:
    struct Row {
        QLabel* label;
        QLabel* amount;
        bool signedAmount;
        double value = 0;
        bool hasValue = false;
    };
    void write(Row& row);

    QGridLayout* _grid;
    QHash<QString, Row> _rows;
    QString _symbol = QStringLiteral("₹");
};
