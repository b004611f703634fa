/*
 * Stacks a caption, a row holding the drop-down, and an error note in one column. The entries live
 * only in the combo box, each label with its value as item data, and the setters and getters work
 * on that. Changes made by code run with the combo's signals blocked, while a user's pick is
 * passed on as valueChosen. The add button joins the row the first time it is asked for.
 */
#include "core/widgets/form_dropdown_field.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/field_note.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

FormDropdownField::FormDropdownField(const QString& label, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    _caption = new QLabel(label, this);
    _caption->setTextFormat(Qt::PlainText);
    column->addWidget(_caption);

    _row = new QHBoxLayout;
    _row->setSpacing(6);
    _combo = new QComboBox(this);
    // The width hint follows the eight characters set below rather than the longest entry, so a
    // long label cannot force the form wider.
    _combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _combo->setMinimumContentsLength(8);
    _row->addWidget(_combo, 1);
    column->addLayout(_row);
    // activated comes from the user's action alone, and also when the entry already shown is
    // picked again, so a listener may get the same value twice.
    connect(_combo, &QComboBox::activated, this,
            [this](int index) { emit valueChosen(_combo->itemData(index)); });

    _error = new FieldNote(FieldNote::Kind::error, this);
    column->addWidget(_error);
    _caption->setBuddy(_combo);
}

void FormDropdownField::setLabel(const QString& label) {
    _caption->setText(label);
}

QString FormDropdownField::label() const {
    return _caption->text();
}

void FormDropdownField::setChoices(const QList<Choice>& choices, const QVariant& current) {
    // Clearing moves the current index, and so does the first entry added to an empty box;
    // blocked, these steps stay hidden from code connected to the combo box itself.
    // setCurrentValue blocks again, which is harmless, since each blocker restores the state it
    // found.
    const QSignalBlocker block(_combo);
    _combo->clear();
    for (const Choice& choice : choices)
        _combo->addItem(choice.label, choice.value);
    setCurrentValue(current);
}

bool FormDropdownField::setCurrentValue(const QVariant& value) {
    const QSignalBlocker block(_combo);
    for (int i = 0; i < _combo->count(); ++i) {
        if (_combo->itemData(i) == value) {
            _combo->setCurrentIndex(i);
            return true;
        }
    }
    // With no entries the index must be -1, which currentValue turns into an invalid QVariant.
    _combo->setCurrentIndex(_combo->count() > 0 ? 0 : -1);
    return false;
}

QVariant FormDropdownField::currentValue() const {
    return _combo->currentIndex() < 0 ? QVariant() : _combo->currentData();
}

int FormDropdownField::count() const {
    return _combo->count();
}

void FormDropdownField::setAddButton(const QString& iconLigature, const QString& toolTip) {
    // Created and connected once; a later call just changes the icon and texts, so one click never
    // sends addRequested twice.
    if (!_add) {
        _add = new QToolButton(this);
        _add->setAutoRaise(true);
        _add->setIconSize(QSize(22, 22));
        _add->setCursor(Qt::PointingHandCursor);
        _row->addWidget(_add);
        connect(_add, &QToolButton::clicked, this, &FormDropdownField::addRequested);
    }
    _add->setIcon(
        AppIcons::icon(iconLigature, AppTheme::of(this).color(AppTheme::ColorRole::primaryText), 22));
    _add->setToolTip(toolTip);
    _add->setAccessibleName(toolTip);
}

void FormDropdownField::setError(const QString& message) {
    _error->say(message);
}

QString FormDropdownField::error() const {
    return _error->text();
}
