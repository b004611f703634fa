/*
 * Derives one factor from the text's natural width and the widget's present width, and paints
 * through a painter scaled by it; the font itself stays unchanged, so the size hints do too.
 */
#include "core/widgets/fit_text_label.h"

#include <QFontMetricsF>
#include <QPainter>

FitTextLabel::FitTextLabel(const QString& text, QWidget* parent) : QWidget(parent), _text(text) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void FitTextLabel::setText(const QString& text) {
    _text = text;
    updateGeometry();
    update();
}

void FitTextLabel::setColor(const QColor& color) {
    _color = color;
    update();
}

qreal FitTextLabel::scale() const {
    const qreal natural = QFontMetricsF(font()).horizontalAdvance(_text);
    if (natural <= 0 || natural <= width())
        return 1.0;
    // Text 200 wide in a widget 150 wide gives 0.75. Empty text has left above, before it could
    // divide by zero.
    return width() / natural;
}

QSize FitTextLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {qCeil(metrics.horizontalAdvance(_text)), qCeil(metrics.height())};
}

QSize FitTextLabel::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void FitTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(_color.isValid() ? _color : palette().color(QPalette::WindowText));
    painter.setFont(font());
    const qreal factor = scale();
    const QFontMetricsF metrics(font());
    // Shrunk text keeps its left edge and sits on the vertical centre.
    painter.translate(0, (height() - metrics.height() * factor) / 2);
    // Scaling comes after the shift, whose offset is in widget pixels; the baseline below is in
    // unscaled font units.
    painter.scale(factor, factor);
    painter.drawText(QPointF(0, metrics.ascent()), _text);
}
