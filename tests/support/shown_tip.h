#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <optional>

class QWidget;

// The tooltip on screen as it paints itself: its picture (what a window without a compositor shows:
// any transparency over black), the colour most of it is painted in and the colour of its text, the
// one farthest in contrast from that.
struct ShownTip {
    QImage picture;
    QPoint position; // on the screen
    QColor background;
    QColor text;
};

// The shown tooltip, if one is.
std::optional<ShownTip> shownTip();

// `window` as it looks with the shown tip over it.
QImage withTip(QWidget& window, const ShownTip& tip);

// Shows the tooltip `widget` gives at its centre, as a pause of the pointer over it does.
void askForTip(QWidget& widget);
