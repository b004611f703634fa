#include "core/widgets/form_text_field.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

FormTextField::FormTextField(const QString& label, const QString& iconLigature, Kind kind, QWidget* parent)
    : QWidget(parent) {
    const AppTheme theme = AppTheme::of(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* caption = new QLabel(label, this);
    caption->setTextFormat(Qt::PlainText);
    column->addWidget(caption);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(AppIcons::label(iconLigature, 20, theme.color(AppTheme::ColorRole::hint), this));
    if (kind == Kind::multiLine) {
        _multi = new QPlainTextEdit(this);
        _multi->setTabChangesFocus(true);
        const int lineHeight = _multi->fontMetrics().lineSpacing();
        _multi->setFixedHeight(lineHeight * 2 + 16);
        row->addWidget(_multi, 1);
    } else {
        _line = new QLineEdit(this);
        row->addWidget(_line, 1);
    }
    if (kind == Kind::password) {
        _line->setEchoMode(QLineEdit::Password);
        _eye = new QToolButton(this);
        _eye->setAutoRaise(true);
        _eye->setFocusPolicy(Qt::NoFocus);
        connect(_eye, &QToolButton::clicked, this, [this] {
            _line->setEchoMode(isTextHidden() ? QLineEdit::Normal : QLineEdit::Password);
            updateEye();
        });
        updateEye();
        row->addWidget(_eye);
    }
    column->addLayout(row);

    _error = new QLabel(this);
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    _error->setStyleSheet(
        QStringLiteral("color: %1;").arg(AppTheme::css(theme.color(AppTheme::ColorRole::error))));
    _error->hide();
    column->addWidget(_error);
    caption->setBuddy(editor());
}

QString FormTextField::text() const {
    return _line ? _line->text() : _multi->toPlainText();
}

void FormTextField::setText(const QString& text) {
    if (_line)
        _line->setText(text);
    else
        _multi->setPlainText(text);
}

void FormTextField::setPlaceholder(const QString& hint) {
    if (_line)
        _line->setPlaceholderText(hint);
    else
        _multi->setPlaceholderText(hint);
}

void FormTextField::setError(const QString& message) {
    _error->setText(message);
    _error->setVisible(!message.isEmpty());
}

QString FormTextField::error() const {
    return _error->text();
}

bool FormTextField::isTextHidden() const {
    return _line && _line->echoMode() == QLineEdit::Password;
}

QWidget* FormTextField::editor() const {
    return _line ? static_cast<QWidget*>(_line) : _multi;
}

void FormTextField::updateEye() {
    // The icon offers the action: an open eye shows the hidden text, a crossed-out eye hides it.
    const QColor color = AppTheme::of(this).color(AppTheme::ColorRole::hint);
    _eye->setIcon(AppIcons::icon(
        isTextHidden() ? QStringLiteral("visibility") : QStringLiteral("visibility_off"), color, 20));
    _eye->setToolTip(isTextHidden() ? tr("Show password") : tr("Hide password"));
}
