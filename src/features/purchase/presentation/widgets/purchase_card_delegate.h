#pragma once

#include "core/widgets/document_card_delegate.h"

// One bill as an expandable card of the narrow layout: the receipt badge, the bill number with its
// status, the supplier, date and payment mode, the total and the number of items. Expanded, its lines
// with their product, batch and amount before tax (name and amount on one line from 500 pixels of
// window width, stacked below).
class PurchaseCardDelegate : public DocumentCardDelegate {
    Q_OBJECT
public:
    explicit PurchaseCardDelegate(CardListView* view);

    static CardLayout cardLayout();

protected:
    int bodyHeight(const QModelIndex& index, int width) const override;
    void paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    bool hasDetails(const QModelIndex& index) const override;
};
