/*
 * Centres a width-limited column in a scroll area and focuses the first field on each show, at
 * once and again from the event loop.
 */
#include "features/auth/presentation/pages/auth_page_frame.h"

#include "core/widgets/scrolled_focus.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

AuthPageFrame::AuthPageFrame(int maxContentWidth, QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* canvas = new QWidget(this);
    auto* outer = new QHBoxLayout(canvas);
    outer->setContentsMargins(24, 32, 24, 32);
    auto* content = new QWidget(canvas);
    content->setMaximumWidth(maxContentWidth);
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(16);
    outer->addStretch();
    // The side stretches have factor 0, so the content takes the width first, up to its maximum.
    outer->addWidget(content, 100);
    outer->addStretch();
    setWidget(canvas);
    ScrolledFocus::follow(this);
}

void AuthPageFrame::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    // The lambda holds its own QPointer, so a field deleted before the timer fires reads as null.
    const auto focus = [field = _firstField] {
        if (field && field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    };
    focus();
    // Again once the page is drawn: a route pushed over another hands the focus on while it shows.
    QTimer::singleShot(0, this, focus);
}
