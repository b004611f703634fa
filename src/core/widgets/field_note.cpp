#include "core/widgets/field_note.h"

#include "core/theme/app_theme.h"

FieldNote::FieldNote(const QColor& color, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(color)));
    hide();
}

void FieldNote::say(const QString& text) {
    setText(text);
    setVisible(!text.isEmpty());
}
