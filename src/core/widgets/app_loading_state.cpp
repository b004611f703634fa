/*
 * Stacks a progress circle over a wrapped, centred message, with a stretch above and below to keep
 * both in the middle; setMessage changes only the label's text.
 */
#include "core/widgets/app_loading_state.h"

#include "core/theme/app_theme.h"
#include "core/widgets/circular_progress.h"

#include <QLabel>
#include <QVBoxLayout>

AppLoadingState::AppLoadingState(const QString& message, QWidget* parent)
    : QWidget(parent), _text(new QLabel(message, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 48, 0, 48);
    layout->setSpacing(16);
    layout->addStretch();
    layout->addWidget(new CircularProgress(36, this), 0, Qt::AlignHCenter);
    QLabel* text = _text;
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(AppTheme::TextStyle{13, 400, 0, 0, {}}.font());
    // A fixed grey, so the message keeps the same colour on light and dark themes.
    text->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(QColor(0xFF9E9E9E))));
    layout->addWidget(text);
    layout->addStretch();
}

void AppLoadingState::setMessage(const QString& message) {
    _text->setText(message);
}

QString AppLoadingState::message() const {
    return _text->text();
}
