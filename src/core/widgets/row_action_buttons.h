#pragma once

#include "core/widgets/row_action.h"

#include <QList>
#include <QModelIndex>
#include <QObject>

#include <functional>

class QAbstractItemView;
class QToolButton;
class QWidget;

// The keyboard's way to the actions a view's delegate paints on its rows or cards: the current row's
// actions as real buttons laid over their icons. They follow the view in the Tab order (reading
// order), wear the theme's focus ring, carry the action's tip as tooltip and accessible name, and
// Enter or Space presses one as a click on its icon would. The mouse goes through them to the view,
// whose delegate keeps the hover, the tips and the clicks; no widget per row.
class RowActionButtons : public QObject {
    Q_OBJECT
public:
    using Actions = std::function<QList<RowAction>(const QModelIndex& index)>;
    using Rects = std::function<QList<QRect>(const QRect& cell, const QModelIndex& index)>;
    using Trigger = std::function<void(const QString& key, const QModelIndex& index)>;

    // The actions stand in `column` of the view's rows.
    RowActionButtons(QAbstractItemView* view, int column, Actions actions, Rects rects, Trigger trigger);

    // The place of `widget` among the current row's actions of its view, or -1 when it is none of them.
    static int actionIndex(const QWidget* widget);
    // Lays the buttons over the view's current row now and gives the keyboard to the action at `at`;
    // false when the row shows no action there.
    static bool focusAction(QAbstractItemView* view, int at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays the buttons over the current row's actions; none without a current row.
    void place();
    QToolButton* button(int at);

    QAbstractItemView* _view;
    int _column;
    Actions _actions;
    Rects _rects;
    Trigger _trigger;
    QList<QToolButton*> _pool;
    QList<QString> _keys;
    QPersistentModelIndex _row;
    bool _placing = false;
};
