/*
 * Stacks a caption, a date editor beside a calendar icon, and an error note, and hands focus to
 * the editor. The editor is the one store of the date, read and written through it. A change there
 * clears the error and goes out as the field's own signal.
 */
#include "core/widgets/date_field.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/field_note.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DateField::DateField(const QString& label, QWidget* parent) : QWidget(parent), _edit(new QDateEdit(this)) {
    const AppTheme theme = AppTheme::of(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* caption = new QLabel(label, this);
    caption->setTextFormat(Qt::PlainText);
    caption->setBuddy(_edit);
    column->addWidget(caption);

    _edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    _edit->setCalendarPopup(true);
    _edit->setMinimumDate(QDate(2000, 1, 1));
    _edit->setMaximumDate(QDate(2099, 12, 31));
    // No date may change between here and the creation of _error, which the handler uses. The
    // error is cleared before the signal, so a listener can set a new one.
    connect(_edit, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        setError(QString());
        emit dateChanged(date);
    });
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(
        AppIcons::label(QStringLiteral("calendar_today"), 20, theme.color(AppTheme::ColorRole::hint), this));
    row->addWidget(_edit, 1);
    column->addLayout(row);

    _error = new FieldNote(FieldNote::Kind::error, this);
    column->addWidget(_error);
    setFocusProxy(_edit);
}

QDate DateField::date() const {
    return _edit->date();
}

void DateField::setDate(const QDate& date) {
    // A different date clears the error and emits dateChanged just as typing does; the same date
    // does neither.
    _edit->setDate(date);
}

QString DateField::isoText() const {
    return _edit->date().toString(Qt::ISODate);
}

void DateField::setError(const QString& message) {
    _error->say(message);
}

QString DateField::error() const {
    return _error->text();
}
