#pragma once

#include "core/widgets/card_delegate.h"

// The card of a product on the narrow products screen: the kit's card, and when expanded the heading
// "Batches:" and one line per batch (number, primary mark and expiry at the left, prices and stock at
// the right; the two stacked, the second grey, on a window narrower than 500 pixels).
class ProductCardDelegate : public CardDelegate {
    Q_OBJECT
public:
    static constexpr int stackBelowWindowWidth = 500;

    ProductCardDelegate(CardLayout layout, CardListView* view);

    // The batch line's two texts.
    struct BatchLine {
        QString lead;
        QString trail;
        bool primary = false;
    };
    static QList<BatchLine> batchLines(const QModelIndex& index);

protected:
    int bodyHeight(const QModelIndex& index, int width) const override;
    void paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    bool hasDetails(const QModelIndex& index) const override;

private:
    bool stacked() const;
    bool expanded(const QModelIndex& index) const;
};
