#pragma once

#include "features/pos/presentation/widgets/pos_button_card_delegate.h"

#include <functional>

struct Product;

// Paints a product of the POS grid as a tile: the name on up to two lines, "SKU: …", the batch the
// till sells from, its price, "Stock: …" in green or red and a full-width button, "Batches (n)" for
// a product with more than one batch, else "Add". The button is live only with stock, a batch and no
// checkout running; a click on it emits pressed with the row.
class PosProductCardDelegate : public PosButtonCardDelegate {
    Q_OBJECT

public:
    // `busy` answers whether a checkout runs (the buttons are then off).
    PosProductCardDelegate(std::function<bool()> busy, QObject* parent = nullptr);

    static QString buttonLabel(const Product& product);
    static bool canAdd(const Product& product);
    // The button's place in a tile at `rect`.
    static QRect buttonRect(const QRect& rect);

    // A tile of the grid's size.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Over a name cut for want of room, the whole name.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
