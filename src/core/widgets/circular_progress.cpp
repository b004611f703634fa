/*
 * Draws a three-quarter arc that turns once a second. An endless animation supplies the angle in
 * degrees; each new value asks for a repaint, and paintEvent reads the angle back from it. It runs
 * between the show and hide events, so a hidden circle causes no repaints.
 */
#include "core/widgets/circular_progress.h"

#include <QPainter>
#include <QVariantAnimation>

CircularProgress::CircularProgress(int diameter, QWidget* parent)
    : QWidget(parent), _diameter(diameter), _spin(new QVariantAnimation(this)) {
    setFixedSize(diameter, diameter);
    _spin->setStartValue(0);
    _spin->setEndValue(360);
    _spin->setDuration(1000);
    _spin->setLoopCount(-1);
    connect(_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void CircularProgress::setColor(const QColor& color) {
    _color = color;
    update();
}

void CircularProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _spin->start();
}

void CircularProgress::hideEvent(QHideEvent* event) {
    _spin->stop();
    QWidget::hideEvent(event);
}

void CircularProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tenth of the diameter but at least 2: 48 gives 4.8, while 16 would give 1.6 and gets 2.
    const qreal stroke = qMax(2.0, _diameter / 10.0);
    QPen pen(_color.isValid() ? _color : palette().color(QPalette::Highlight), stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen is centred on its path, so insetting by half the stroke keeps the outer edge inside
    // the widget.
    const QRectF circle = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // Qt angles are in sixteenths of a degree, counter-clockwise; a 270 degree arc turning clockwise.
    const int start = -_spin->currentValue().toInt() * 16;
    painter.drawArc(circle, start, 270 * 16);
}
