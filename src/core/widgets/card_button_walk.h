#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QWidget;

// Tab over the one button a card view's delegate paints on each card (the view's RowActionButtons,
// first action of column 0), one stop per live card in reading order. Tabbed into, the view hands the
// keyboard to the first live card's button (the last one's on Shift+Tab), or, where the view is a
// stop of its own (its current card), keeps it; Tab on the view goes to its current card's button. Tab on a
// button moves to the next live card's, and past the last (before the first) the owner is told, so it moves
// on. The arrows on a button move between the cards, the button following the current one.
class CardButtonWalk : public QObject {
    Q_OBJECT
public:
    enum class Entry { firstButton, view };

    // `live` answers whether the button of `row` takes a press.
    CardButtonWalk(QAbstractItemView* view, std::function<bool(int row)> live,
                   Entry entry = Entry::firstButton);

    // The next row after `from` (before it, going back) whose button takes a press; -1 for none.
    int nextLiveRow(int from, bool forward) const;
    // Makes `row` the current card and gives the keyboard to its button.
    void focusButton(int row);

signals:
    // Tab went past the last live card's button (Shift+Tab before the first, or off the view).
    void tabbedPast(bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* _view;
    std::function<bool(int)> _live;
    Entry _entry;
    QPointer<QWidget> _watched;
};
