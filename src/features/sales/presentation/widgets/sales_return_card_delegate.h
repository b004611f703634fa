#pragma once

#include "core/widgets/document_card_delegate.h"

// One credit note as an expandable card of the narrow layout: the return badge, the return number
// with its status, the invoice and customer, the refund and the number of lines, the return date and
// the condition badge when the note names one. Expanded, the remarks, each returned line with its
// condition and amount (stacked below 500 pixels of window width) and the refund rows.
class SalesReturnCardDelegate : public DocumentCardDelegate {
    Q_OBJECT
public:
    explicit SalesReturnCardDelegate(CardListView* view);

    static CardLayout cardLayout();

protected:
    int bodyHeight(const QModelIndex& index, int width) const override;
    void paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};
