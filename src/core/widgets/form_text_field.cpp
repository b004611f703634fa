#include "core/widgets/form_text_field.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/field_note.h"
#include "core/widgets/number_field.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

FormTextField::FormTextField(const QString& label, const QString& iconLigature, Kind kind, QWidget* parent)
    : QWidget(parent) {
    build(label, iconLigature, kind, kind == Kind::multiLine ? nullptr : new QLineEdit(this));
}

FormTextField::FormTextField(const QString& label, const QString& iconLigature, QLineEdit* editor,
                             QWidget* parent)
    : QWidget(parent) {
    editor->setParent(this);
    build(label, iconLigature, Kind::line, editor);
    // A number the field refuses as typed (a minus sign) is said under it.
    if (auto* number = qobject_cast<NumberField*>(editor))
        connect(number, &NumberField::problemChanged, this, &FormTextField::setError);
}

void FormTextField::build(const QString& label, const QString& iconLigature, Kind kind, QLineEdit* line) {
    const AppTheme theme = AppTheme::of(parentWidget());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* caption = new QLabel(label, this);
    caption->setTextFormat(Qt::PlainText);
    column->addWidget(caption);

    auto* row = new QHBoxLayout;
    _boxRow = row;
    row->setSpacing(8);
    row->addWidget(AppIcons::label(iconLigature, 20, theme.color(AppTheme::ColorRole::hint), this));
    if (kind == Kind::multiLine) {
        _multi = new QPlainTextEdit(this);
        _multi->setTabChangesFocus(true);
        setVisibleLines(2);
        row->addWidget(_multi, 1);
    } else {
        _line = line;
        _line->installEventFilter(this);
        row->addWidget(_line, 1);
    }
    if (kind == Kind::password) {
        _line->setEchoMode(QLineEdit::Password);
        _eye = new QToolButton(this);
        _eye->setAutoRaise(true);
        connect(_eye, &QToolButton::clicked, this, [this] {
            _line->setEchoMode(isTextHidden() ? QLineEdit::Normal : QLineEdit::Password);
            updateEye();
        });
        updateEye();
        row->addWidget(_eye);
    }
    column->addLayout(row);

    _error = new FieldNote(FieldNote::Kind::error, this);
    _error->installEventFilter(this);
    column->addWidget(_error);
    _helper = new FieldNote(FieldNote::Kind::helper, this);
    column->addWidget(_helper);
    // Enter moves on from a box of several lines, as from every field of a form (EnterWalk).
    if (kind == Kind::multiLine)
        setHelperText(QStringLiteral("Shift+Enter starts a new line"));
    caption->setBuddy(editor());
}

void FormTextField::addBesideBox(QWidget* widget) {
    _boxRow->addWidget(widget);
}

bool FormTextField::eventFilter(QObject* watched, QEvent* event) {
    // An error taken back by a recheck gives the helper line its place again.
    if (watched == _error && event->type() == QEvent::HideToParent)
        updateNotes();
    // A box narrower than its text shows where the cursor last was: after Tab (which selects all)
    // that is the end, so a long number would read from its middle once the focus moves on. Leaving
    // the field shows the text from its start again; a popup or another window keeps the place.
    if (watched == _line && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            _line->setCursorPosition(0);
    }
    return QWidget::eventFilter(watched, event);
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

void FormTextField::setVisibleLines(int lines) {
    if (!_multi)
        return;
    // The lines and, around them, the theme's border and padding and the document's own margin.
    _multi->ensurePolished();
    const QMargins margins = _multi->contentsMargins();
    const int around = 2 * _multi->frameWidth() + margins.top() + margins.bottom() +
                       qCeil(2 * _multi->document()->documentMargin());
    _multi->setFixedHeight(_multi->fontMetrics().lineSpacing() * lines + around);
}

void FormTextField::setError(const QString& message) {
    _error->setText(message);
    updateNotes();
}

QString FormTextField::error() const {
    return _error->text();
}

bool FormTextField::check(bool passes, const QString& message) {
    setError(passes ? QString() : message);
    return passes;
}

bool FormTextField::require(const QString& message) {
    return check(!text().trimmed().isEmpty(), message);
}

bool FormTextField::isTextHidden() const {
    return _line && _line->echoMode() == QLineEdit::Password;
}

QWidget* FormTextField::editor() const {
    return _line ? static_cast<QWidget*>(_line) : _multi;
}

void FormTextField::updateEye() {
    // The icon offers the action: an open eye shows the hidden text, a crossed-out eye hides it.
    _eye->setIcon(
        AppIcons::icon(isTextHidden() ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                       AppTheme::ColorRole::hint));
    _eye->setToolTip(isTextHidden() ? tr("Show password") : tr("Hide password"));
    _eye->setAccessibleName(_eye->toolTip());
}

QAction* FormTextField::addTrailingAction(const QString& iconLigature, const QString& toolTip) {
    auto* action = new QAction(AppIcons::icon(iconLigature, AppTheme::ColorRole::secondary), toolTip, _line);
    action->setToolTip(toolTip);
    _line->addAction(action, QLineEdit::TrailingPosition);
    return action;
}

void FormTextField::setHelperText(const QString& text) {
    _helper->setText(text);
    updateNotes();
}

QString FormTextField::helperText() const {
    return _helper->text();
}

void FormTextField::setLocked(bool locked, const QString& reason) {
    _line->setReadOnly(locked);
    if (locked && !_lock) {
        _lock =
            new QAction(AppIcons::icon(QStringLiteral("lock"), AppTheme::ColorRole::hint), QString(), _line);
        _line->addAction(_lock, QLineEdit::TrailingPosition);
    }
    if (_lock) {
        _lock->setVisible(locked);
        _lock->setToolTip(reason);
    }
    // The trailing actions change the value, which a locked field must not.
    for (QAction* action : _line->actions()) {
        if (action != _lock)
            action->setEnabled(!locked);
    }
}

bool FormTextField::isLocked() const {
    return _line && _line->isReadOnly();
}

void FormTextField::updateNotes() {
    _error->setVisible(!_error->text().isEmpty());
    _helper->setVisible(_error->isHidden() && !_helper->text().isEmpty());
}
