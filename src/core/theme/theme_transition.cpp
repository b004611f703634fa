/*
 * Grabs the window's present look into a label laid over it, then runs that label's opacity from 1
 * to 0. The effect and the animation are children of the label, so deleting it when the fade
 * finishes frees all three.
 */
#include "core/theme/theme_transition.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>

void ThemeTransition::start(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    auto* snapshot = new QLabel(window);
    snapshot->setObjectName(QStringLiteral("theme_transition"));
    // Clicks go through to the window's own widgets during the fade.
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    snapshot->setPixmap(window->grab());
    snapshot->setGeometry(window->rect());
    auto* opacity = new QGraphicsOpacityEffect(snapshot);
    snapshot->setGraphicsEffect(opacity);
    snapshot->show();
    snapshot->raise();
    auto* fade = new QPropertyAnimation(opacity, "opacity", snapshot);
    fade->setDuration(durationMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(fade, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
    fade->start();
}
