/*
 * Finds the visible tooltip window, photographs it and measures its colours, and can paint that
 * picture onto a shot of another window. A test typically calls askForTip(), then shownTip(), then
 * withTip().
 */
#include "support/shown_tip.h"

#include "support/colour_contrast.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QWidget>

std::optional<ShownTip> shownTip() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() != Qt::ToolTip || !window->isVisible())
            continue;
        // The format has no alpha, so transparent parts blend into the black fill.
        QImage picture(window->size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, window->grab());
        painter.end();
        const InkOnGround colours = inkOnGround(picture);
        return ShownTip{picture, window->pos(), colours.ground, colours.ink};
    }
    return std::nullopt;
}

void askForTip(QWidget& widget) {
    const QPoint centre = widget.rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget.mapToGlobal(centre));
    // Delivered synchronously: the widget has handled the event when this returns.
    QApplication::sendEvent(&widget, &event);
}

QImage withTip(QWidget& window, const ShownTip& tip) {
    QImage shot = window.grab().toImage();
    QPainter painter(&shot);
    // The tip's position is global and has to be mapped to the window; parts outside the shot are
    // clipped.
    painter.drawImage(window.mapFromGlobal(tip.position), tip.picture);
    return shot;
}
