#pragma once

#include "features/sales/data/listed_sale.h"
#include "features/sales/data/sale_item_with_product.h"

#include "core/models/table_model_base.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The listed sale invoices, newest first: the invoice table's columns for the wide layout and the
// texts of one expandable card per invoice for the narrow one. Amounts carry the sale's own currency
// symbol; a sale that stored none shows the current setting's. The lines an expanded card shows come
// from the line reader, asked for them when the card is drawn.
class SalesInvoiceTableModel : public RowTableModel<ListedSale> {
    Q_OBJECT
public:
    enum Column {
        InvoiceColumn,
        DateColumn,
        CustomerColumn,
        ItemsColumn,
        TaxableColumn,
        TaxColumn,
        TotalColumn,
        ModeColumn,
        ActionsColumn,
        // Hidden in the table, shown on the card: its leading icon, the customer line and the count.
        IconColumn,
        SubtitleColumn,
        ItemCountColumn,
        ColumnCount
    };
    enum Role {
        // "Customer: " + name + " • Date: " + date.
        SubtitleRole = TableModelBase::StateRole + 1,
        // The number of lines + " items".
        ItemCountRole,
        // Per line: "• " + product + " (Batch: " + batch + ")"; the reason alone when the lines could
        // not be read.
        LineNamesRole,
        // Per line: quantity + " × " + unit price + " = " + subtotal.
        LineAmountsRole,
        // The amount rows under the lines: labels and money texts, "NET TOTAL:" last.
        AmountLabelsRole,
        AmountTextsRole,
    };

    explicit SalesInvoiceTableModel(QObject* parent = nullptr);

    void setSales(const QList<ListedSale>& sales) { setRows(sales); }
    // Only the sales at `shown` of `sales`.
    void setSales(const QList<ListedSale>& sales, const QList<qsizetype>& shown) { setRows(sales, shown); }
    // The lines of the sale with that id, or none with the reason in `error`.
    using LineReader =
        std::function<std::optional<QList<SaleItemWithProduct>>(const QString& saleId, QString* error)>;
    void setLineReader(LineReader reader) { _lineReader = std::move(reader); }
    // The symbol of the currency setting, for sales that stored none.
    void setCurrencySymbol(const QString& symbol);
    const ListedSale& saleAt(int row) const { return rowAt(row); }
    // The row of the sale with that id, or -1.
    int rowOf(const QString& saleId) const { return rowOfId(saleId); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The sale's own symbol, else `fallback`.
    static QString symbolOf(const std::optional<QString>& own, const QString& fallback);
    // Label and amount of each row a sale's summary shows: the taxable amount; CGST and SGST when
    // either is above 0; IGST and cess when above 0; the round-off when not 0 ("+" before a positive
    // one); and "NET TOTAL:".
    static QList<QPair<QString, QString>> amountRows(const ListedSale& sale, const QString& symbol);
    // quantity + " × " + unit price + " = " + subtotal.
    static QString lineAmount(const SaleItem& item, const QString& symbol);

protected:
    QVariant display(const ListedSale& sale, int column) const override;
    CellTone tone(const ListedSale& sale, int column) const override;

private:
    QString money(const ListedSale& sale, double amount) const;

    QString _currencySymbol = QStringLiteral("₹");
    LineReader _lineReader;
};
