#pragma once

#include "core/widgets/document_card_delegate.h"

// One invoice as an expandable card of the narrow layout: the receipt badge, the invoice number with
// its payment mode, the customer and date, the total and the number of items. Expanded, the items
// with their amounts (name and amount on one line from 500 pixels of window width, stacked below)
// and the invoice's amount rows: taxable amount, the taxes it carries, the round-off and the total.
class SaleInvoiceCardDelegate : public DocumentCardDelegate {
    Q_OBJECT
public:
    explicit SaleInvoiceCardDelegate(CardListView* view);

    static CardLayout cardLayout();

protected:
    int bodyHeight(const QModelIndex& index, int width) const override;
    void paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};
