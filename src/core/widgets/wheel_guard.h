#pragma once

#include <QObject>

// No drop-down, date or number box changes its value under the mouse wheel unless it has the keyboard
// focus: a form scrolled with the wheel scrolls on instead of silently changing the state or the
// quantity the pointer passes over. One filter on the application does this for every such box: it
// takes the wheel from their focus policy (so the wheel cannot give them the focus either) and hands
// an unfocused box's wheel on to the box's parents.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Installs the guard on the running application; a second call does nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent);
};
