/*
 * Keeps the whole text apart from the shown one and cuts it afresh after each text change and
 * resize, so a widened label gets its words back.
 */
#include "core/widgets/elided_label.h"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The width hint would follow the already cut text; ignoring it leaves the width to the
    // layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text) {
    _fullText = text;
    setToolTip(text.isEmpty() ? QString()
                              : QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>"));
    updateElision();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateElision();
}

void ElidedLabel::updateElision() {
    setText(fontMetrics().elidedText(_fullText, Qt::ElideRight, qMax(0, contentsRect().width())));
}
