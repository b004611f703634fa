#pragma once

#include "features/pos/presentation/widgets/pos_button_card_delegate.h"

// Paints one batch of the batch chooser as a card: "Batch: …", the FEFO tag on the earliest-expiring
// batch, the stock and expiry line in green or red, the price and an "Add to Cart" button, disabled
// without stock. The current card, which Enter adds, is tinted and outlined with a darker button. A
// click on the button emits pressed.
class PosBatchCardDelegate : public PosButtonCardDelegate {
    Q_OBJECT

public:
    static inline const QString fefoTag = QStringLiteral("FEFO (Earliest Expiring)");
    static constexpr int cardHeight = 84;

    explicit PosBatchCardDelegate(QObject* parent = nullptr);

    // Where the card's "Add to Cart" button is drawn for an item at `rect`.
    static QRect buttonRect(const QRect& rect);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
