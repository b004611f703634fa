#pragma once

#include "core/widgets/row_action.h"

#include <QStyledItemDelegate>

#include <functional>

// Paints one cart line (a row of PosCartModel), in the row form of a wide cart panel or the card
// form of a narrow one, and turns clicks on its parts into signals; no widget per line.
// Row form: the name over the batch (a drop-down when the product has more than one batch) and
// "@ " + unit price; −, the quantity, +; the line total; a red ×.
// Card form: the name with the line total; "Batch: " and the drop-down (entries with their stock) or
// a chip; "Unit: " + unit price with −, quantity, + on the right; no × (− on one unit removes).
class PosCartItemTile : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 60;
    static constexpr int cardHeight = 104;

    struct Parts {
        QRect name;
        QRect batch;
        QRect unitPrice;
        QRect minus;
        QRect quantity;
        QRect plus;
        QRect total;
        // Empty in the card form.
        QRect remove;
    };

    // `busy` answers whether a checkout runs (every action of a line is then off).
    explicit PosCartItemTile(std::function<bool()> busy, QObject* parent = nullptr);

    void setCardForm(bool card);
    bool isCardForm() const { return _card; }
    Parts partsFor(const QRect& rect) const;
    // The name, batch and line total a line at `rect` cuts for want of room, whole.
    QStringList cutTexts(const QRect& rect, const QModelIndex& index) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // Each part names its key: − and + change the quantity, Delete removes the line, B the batch; a
    // cut name, or a cut batch without a choice, reads whole.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QString toolTipAt(const QRect& rect, const QPoint& at, const QModelIndex& index) const;
    // The line's buttons in reading order (the batch choice when there is one, −, +, and × in the row
    // form) for the keyboard, none while a checkout runs; where they stand in a line at `rect`; and
    // the press of one, which does what its click does.
    QList<RowAction> actionsFor(const QModelIndex& index) const;
    QList<QRect> actionRects(const QRect& rect, const QModelIndex& index) const;
    void press(const QString& key, const QModelIndex& index, const QAbstractItemView* view);

signals:
    void quantityStepped(int row, int delta);
    void removeRequested(int row);
    // The batch drop-down of a line was opened at `globalPos` (its bottom left).
    void batchChoiceRequested(int row, const QPoint& globalPos);

private:
    // What a line paints of its name and batch, in which fonts, and the batch's box.
    struct Shown {
        QFont bold;
        QFont body;
        QString wholeName;
        QString name;
        QString wholeBatch;
        QString batch;
        QRect batchBox;
        bool totalCut = false;
    };
    Shown shownTexts(const Parts& parts, const QModelIndex& index) const;

    // The line's buttons in reading order, by key; what each says; where each stands among `parts` (the
    // batch choice: its box as drawn); the one at `at` in a line at `rect`, if any.
    QStringList keysFor(const QModelIndex& index) const;
    static QString labelOf(const QString& key);
    QRect rectOf(const QString& key, const Parts& parts, const QModelIndex& index) const;
    QString keyAt(const QRect& rect, const QPoint& at, const QModelIndex& index) const;

    std::function<bool()> _busy;
    bool _card = false;
};
