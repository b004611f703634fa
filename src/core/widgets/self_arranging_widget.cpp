#include "core/widgets/self_arranging_widget.h"

#include <QEvent>
#include <QResizeEvent>

SelfArrangingWidget::SelfArrangingWidget(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SelfArrangingWidget::adopt(QWidget* child) {
    child->setParent(this);
    _children.append(child);
    updateGeometry();
}

void SelfArrangingWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateGeometry();
    place();
}

void SelfArrangingWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

bool SelfArrangingWidget::event(QEvent* event) {
    // A child asks for a new size through its parent: this widget has no layout to answer it.
    if (event->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
    }
    return QWidget::event(event);
}
