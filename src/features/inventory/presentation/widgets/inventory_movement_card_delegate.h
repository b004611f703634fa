#pragma once

#include "core/widgets/card_delegate.h"

// One movement as a card of the narrow layout: the inward or outward badge, the product and its SKU,
// the signed quantity, then the movement's chips (wrapping onto further lines; the condition red for
// scrapped goods, green otherwise) and the remarks in grey italics.
class InventoryMovementCardDelegate : public CardDelegate {
    Q_OBJECT
public:
    explicit InventoryMovementCardDelegate(CardListView* view);

    static CardLayout cardLayout();

protected:
    int bodyHeight(const QModelIndex& index, int width) const override;
    void paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    // The chips' pills at `width`, from the body's top left.
    QList<QRect> chipRects(const QStringList& chips, int width) const;
};
