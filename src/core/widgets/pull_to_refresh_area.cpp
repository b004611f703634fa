/*
 * Recognises a pull from its two ends alone: a left press at the top stores its y, and the release
 * compares against it. Moves in between are not looked at.
 */
#include "core/widgets/pull_to_refresh_area.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <utility>

PullToRefreshArea::PullToRefreshArea(QWidget* parent) : QScrollArea(parent) {}

void PullToRefreshArea::mousePressEvent(QMouseEvent* event) {
    const QScrollBar* bar = verticalScrollBar();
    if (event->button() == Qt::LeftButton && bar->value() == bar->minimum()) {
        _pullStartY = event->position().y();
        event->accept();
        return;
    }
    _pullStartY.reset();
    QScrollArea::mousePressEvent(event);
}

void PullToRefreshArea::mouseReleaseEvent(QMouseEvent* event) {
    // Taking the start also clears it, so one press gives at most one refresh. Pressed at 100, a
    // release at 180 asks for it and one at 179 does not.
    const std::optional<qreal> start = std::exchange(_pullStartY, std::nullopt);
    if (event->button() == Qt::LeftButton && start && event->position().y() - *start >= pullDistance) {
        event->accept();
        emit refreshRequested();
        return;
    }
    QScrollArea::mouseReleaseEvent(event);
}
