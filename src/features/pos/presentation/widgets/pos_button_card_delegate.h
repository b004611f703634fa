#pragma once

#include <QStyledItemDelegate>

#include <functional>

// A POS card or tile with one button. A left click released on the button emits pressed() with the
// row while the button is live for it, and is taken either way, so a click on a dead button does not
// pass to the view.
class PosButtonCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    void pressed(int row);

protected:
    // `button` places the button in an item's rect; `live` answers whether it takes a click.
    PosButtonCardDelegate(std::function<QRect(const QRect& rect)> button,
                          std::function<bool(const QModelIndex& index)> live, QObject* parent);

    bool isLive(const QModelIndex& index) const { return _live(index); }

private:
    std::function<QRect(const QRect&)> _button;
    std::function<bool(const QModelIndex&)> _live;
};
