#pragma once

#include "core/enums/supply_type.h"
#include "core/models/table_model_base.h"
#include "core/services/gst_invoice_summary_result.h"
#include "features/purchase/presentation/models/purchase_form_line.h"

#include <QList>
#include <QString>

// The lines of the purchase bill being entered, in the order added, for the form's table and its
// phone cards. Each line's tax follows the bill's supply type (the supplier's state against the
// shop's), so the preview shows what recording the bill will write. The last two columns are the
// card's second line and the remove action; the table hides the first of them.
class PurchaseLinesModel : public RowTableModel<PurchaseFormLine> {
    Q_OBJECT
public:
    enum Column { product, batch, quantity, cost, tax, total, remove, cardLine, columnCount_ };

    explicit PurchaseLinesModel(QObject* parent = nullptr);

    void append(const PurchaseDraftItem& item);
    void removeLine(const QString& key);
    QList<PurchaseDraftItem> items() const;
    bool isEmpty() const { return rows().isEmpty(); }

    // Every line's tax again under this supply type.
    void setSupplyType(SupplyType supplyType);
    SupplyType supplyType() const { return _supplyType; }
    // The bill's taxable value, tax and total, summed and rounded as the recording sums them.
    const GstInvoiceSummaryResult& summary() const { return _summary; }

    void setCurrencySymbol(const QString& symbol);
    QString money(double amount) const;

protected:
    QVariant display(const PurchaseFormLine& line, int column) const override;
    QVariant sortValue(const PurchaseFormLine& line, int column) const override;
    CellTone tone(const PurchaseFormLine& line, int column) const override;

private:
    void summarise(const QList<PurchaseFormLine>& lines);

    SupplyType _supplyType = SupplyType::intraState;
    GstInvoiceSummaryResult _summary;
    QString _symbol = QStringLiteral("₹");
    int _nextKey = 1;
};
