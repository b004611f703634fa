/*
 * Docks a frameless dialog to the bottom edge of its parent's top-level window, with a height kept
 * as a share of that window's. The handle's mouse events arrive through an event filter: a press
 * records the pointer and the share, and moves turn the distance into a new share. Both a show and
 * setShare end in place(), which computes the geometry.
 */
#include "core/widgets/sheet.h"

#include "core/widgets/dialog_focus.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

Sheet::Sheet(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), _handle(new QWidget(this)) {
    setModal(true);
    setObjectName(QStringLiteral("sheet"));
    setAttribute(Qt::WA_StyledBackground);
    _handle->setObjectName(QStringLiteral("sheet_handle"));
    _handle->setFixedHeight(24);
    _handle->setCursor(Qt::SizeVerCursor);
    auto* bar = new QWidget(_handle);
    bar->setObjectName(QStringLiteral("sheet_grab_bar"));
    bar->setFixedSize(40, 4);
    auto* handleLayout = new QVBoxLayout(_handle);
    handleLayout->setContentsMargins(0, 10, 0, 10);
    handleLayout->addWidget(bar, 0, Qt::AlignHCenter);
    _handle->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_handle);
    _content = new QVBoxLayout;
    _content->setContentsMargins(16, 0, 16, 16);
    layout->addLayout(_content, 1);
}

// While hidden the share is only stored, and the next show resets it.
void Sheet::setShare(qreal share) {
    _share = std::clamp(share, minimumShare, maximumShare);
    if (isVisible())
        place();
}

void Sheet::showEvent(QShowEvent* event) {
    _share = openingShare;
    place();
    QDialog::showEvent(event);
    DialogFocus::takeKeyboard(this);
}

void Sheet::place() {
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return;
    // QRect::bottom() is top + height - 1, hence the + 1 below: a window at y 100, 800 high, at
    // share 0.7 gives height 560 and top 340.
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const int height = int(area.height() * _share);
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

bool Sheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _handle)
        return QDialog::eventFilter(watched, event);
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        _dragStartY = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y();
        _dragStartShare = _share;
        return true;
    case QEvent::MouseMove:
        if (_dragStartY >= 0 && window && window->height() > 0) {
            // Global coordinates, since the handle moves with the sheet. Measured from the press:
            // 80 up in an 800 high window turns 0.7 into 0.8.
            const int moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y() - _dragStartY;
            setShare(_dragStartShare - qreal(moved) / window->height());
        }
        return true;
    case QEvent::MouseButtonRelease:
        _dragStartY = -1;
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
