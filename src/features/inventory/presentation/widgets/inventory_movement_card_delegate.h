#pragma once

#include "core/widgets/card_delegate.h"

// One movement as a card of the narrow layout: the inward or outward badge, the product and its SKU,
// the signed quantity, then the movement's chips (wrapping onto further lines; the condition red for
// scrapped goods, green otherwise) and the remarks in grey italics, wrapped onto a few lines and whole in
// their tooltip when longer.
class InventoryMovementCardDelegate : public CardDelegate {
    Q_OBJECT
public:
    explicit InventoryMovementCardDelegate(CardListView* view);

    static CardLayout cardLayout();
    // The lines the remarks of the card of `index` stand on at the body's `width`, as drawn; `cut` tells
    // whether they leave some of it out.
    QStringList remarksLines(const QModelIndex& index, int width, bool* cut = nullptr) const;

protected:
    int bodyHeight(const QModelIndex& index, int width) const override;
    void paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    QString bodyToolTip(const QModelIndex& index, const QRect& rect, const QPoint& pos) const override;

private:
    // The chips' pills at `width`, from the body's top left.
    QList<QRect> chipRects(const QStringList& chips, int width) const;
    // The top of the remarks under the chips, from the body's top.
    int remarksTop(const QModelIndex& index, int width) const;
};
