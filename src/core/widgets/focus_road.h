#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The keyboard's road through a screen, in the order its user works: Tab moves to the next stop that
// can take the focus now (shown, enabled), Shift+Tab to the one before. Tab on the last stop goes round
// to the first, where the next round of work begins; Shift+Tab on the first stays there, so walking
// back never lands on the road's end (a "Complete Sale" one Space away). A stop's own controls laid
// inside it after it in the focus chain (a list's buttons on its current row) come before the next
// stop; from them Qt's focus chain, set to the road's order, goes on. That chain also serves the keys
// a popup hands on (a picker's list) and controls off the road.
class FocusRoad : public QObject {
    Q_OBJECT
public:
    FocusRoad(const QList<QWidget*>& stops, QObject* parent);

    // The stop holding the focus (the stop itself or a control inside it), else -1.
    int currentStop() const;
    // Where Tab (`forward`) or Shift+Tab leads from stop `from`: null when nothing else can take the
    // focus, `from` itself when walking back from the first stop.
    QWidget* next(int from, bool forward) const;
    // Moves on from the stop that holds `widget` as Tab or Shift+Tab on the stop itself would, past its
    // own controls: for a stop that walks its insides by itself and has come to their end.
    void leave(const QWidget* widget, bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int stopOf(const QWidget* widget) const;
    static bool canTakeFocus(const QWidget* widget);
    // The first control of `stop` after `from` in the focus chain that can take the focus, else null.
    static QWidget* innerAfter(const QWidget* stop, QWidget* from);
    static void moveTo(QWidget* target, bool forward);

    QList<QPointer<QWidget>> _stops;
};
