/*
 * Frames a caller's form with a refusal box and two buttons, and carries it from edit to save or
 * discard. The save button and Ctrl+Enter both lead to save(), which runs the check, then the
 * submit, and hands the result to finish(). That either shows the refusal, at a field or in the
 * box, or accepts the dialog. Flags for edited, refused, saved and asking decide what a later key
 * or click may still do.
 */
#include "core/widgets/form_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/date_field.h"
#include "core/widgets/enter_walk.h"
#include "core/widgets/field_note.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/notice_box.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {
// The refusal box above the caller's fields.
QWidget* framedForm(QWidget* form) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* refusal = new NoticeBox(NoticeBox::TextStyle::body, content);
    // The mark tells this box from any notice box the caller's form holds itself; refusalOf()
    // searches by it.
    refusal->setProperty("formRefusal", true);
    refusal->setAccent(AppTheme::current().color(AppTheme::ColorRole::error));
    refusal->setIcon(QStringLiteral("error_outline"));
    refusal->hide();
    column->addWidget(refusal);
    column->addWidget(form);
    return content;
}

NoticeBox* refusalOf(const QWidget* dialog) {
    for (NoticeBox* box : dialog->findChildren<NoticeBox*>()) {
        if (box->property("formRefusal").toBool())
            return box;
    }
    return nullptr;
}

QList<QWidget*> actionButtons(const QString& saveLabel) {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("form_cancel"));
    cancel->setProperty("variant", "outlined");
    auto* save = new BusyButton(saveLabel);
    save->setObjectName(QStringLiteral("form_save"));
    save->setProgressColor(Qt::white);
    for (QPushButton* button : {cancel, static_cast<QPushButton*>(save)}) {
        // Enter belongs to the fields and to the focused button, never to a default button.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    return {cancel, save};
}
} // namespace

QVBoxLayout* FormDialog::formColumn(QWidget* form, int spacing) {
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// The box and the buttons are made inside the base's arguments, before this object can keep
// pointers to them, so they are found again by mark and object name. Renaming a button means
// changing both places.
FormDialog::FormDialog(const QString& title, QWidget* form, const QString& saveLabel, qreal maxWidth,
                       QWidget* parent)
    : ResponsiveDialog(title, framedForm(form), actionButtons(saveLabel), maxWidth, parent), _form(form),
      _refusal(refusalOf(this)), _cancel(findChild<QPushButton*>(QStringLiteral("form_cancel"))),
      _save(findChild<BusyButton*>(QStringLiteral("form_save"))) {
    connect(_cancel, &QPushButton::clicked, this, &FormDialog::reject);
    connect(_save, &QPushButton::clicked, this, &FormDialog::save);
    _enter = new EnterWalk(this, _form, _save, [this] { save(); });
}

bool FormDialog::isBusy() const {
    return _save->isBusy();
}

QString FormDialog::refusal() const {
    // Asks for hidden rather than visible, so the answer doesn't depend on the dialog itself being
    // on screen.
    return _refusal->isHidden() ? QString() : _refusal->textLabel()->text();
}

void FormDialog::showRefusal(const QString& refusal) {
    _refusal->setText(refusal);
    _refusal->setVisible(!refusal.isEmpty());
    fitToWindow(); // the dialog grows by the box, or gives the room back
}

void FormDialog::showEvent(QShowEvent* event) {
    ResponsiveDialog::showEvent(event);
    // Waiting for the first show leaves out the values filled in before it; controls added to the
    // form later are not watched.
    watchEdits();
}

void FormDialog::watchEdits() {
    if (_watching)
        return;
    _watching = true;
    const auto touched = [this] {
        _dirty = true;
        recheck();
    };
    for (auto* line : _form->findChildren<QLineEdit*>())
        connect(line, &QLineEdit::textEdited, this, touched);
    for (auto* text : _form->findChildren<QPlainTextEdit*>()) {
        connect(text, &QPlainTextEdit::textChanged, this, [text, touched] {
            // This signal also fires when code sets the text, unlike textEdited above, so the
            // focus stands in as the sign of typing.
            if (text->hasFocus())
                touched();
        });
    }
    _enter->watchFields();
    // Activated and clicked, unlike the change signals, stay silent when code sets the index or
    // the checked state.
    for (auto* combo : _form->findChildren<QComboBox*>())
        connect(combo, qOverload<int>(&QComboBox::activated), this, touched);
    for (auto* button : _form->findChildren<QAbstractButton*>()) {
        if (button->isCheckable())
            connect(button, &QAbstractButton::clicked, this, touched);
    }
}

void FormDialog::save() {
    // Once saved, a key still on its way saves nothing more.
    if (isBusy() || _saved)
        return;
    // The last attempt's refusal goes first, so a failed check doesn't leave it standing above the
    // fields.
    showRefusal(QString());
    if (_check && !_check()) {
        _refused = true;
        fitToWindow(); // the sentences under the fields show whole
        focusFirstRefused();
        return;
    }
    if (_asyncSubmit) {
        runAsync();
        return;
    }
    // With no submit set, a passed check alone counts as saved and closes the dialog.
    finish(_submit ? _submit() : std::nullopt);
}

void FormDialog::recheck() {
    // Before the first refusal nothing is checked while typing.
    if (_refused && _check)
        FieldNote::recheck(_form, _check);
}

void FormDialog::focusFirstRefused() {
    for (QWidget* field : _enter->fields()) {
        // The focusable widget may be an inner part of the field that holds the error, so the
        // search climbs to the form, yet the focus goes to the inner widget.
        for (QWidget* up = field; up && up != _form; up = up->parentWidget()) {
            const auto* text = qobject_cast<FormTextField*>(up);
            const auto* choice = qobject_cast<FormDropdownField*>(up);
            const auto* date = qobject_cast<DateField*>(up);
            if ((text && !text->error().isEmpty()) || (choice && !choice->error().isEmpty()) ||
                (date && !date->error().isEmpty())) {
                field->setFocus(Qt::TabFocusReason); // as Tab does: what is typed replaces the refused text
                return;
            }
        }
    }
}

QCoro::Task<> FormDialog::runAsync() {
    QPointer<FormDialog> self(this);
    // From here isBusy() holds, which turns away both a second save() and reject() until the
    // answer comes.
    _save->setBusy(true);
    _cancel->setEnabled(false);
    std::optional<QString> refusal;
    try {
        // Made before it is awaited: GCC 12 destroys temporaries of an awaited call twice.
        QCoro::Task<std::optional<QString>> running = _asyncSubmit();
        refusal = co_await running;
    } catch (const std::exception& e) {
        // A thrown error is treated as a refusal, so the form stays open with what was typed.
        refusal = QString::fromUtf8(e.what());
    }
    // The dialog may be deleted during the wait; no member may be touched before this test.
    if (!self)
        co_return;
    _save->setBusy(false);
    _cancel->setEnabled(true);
    finish(refusal);
}

void FormDialog::finish(const std::optional<QString>& refusal) {
    // The field placer has the first say; when it is unset or answers false, the refusal goes to
    // the box.
    if (refusal && _placeRefusal && _placeRefusal(*refusal)) {
        // Said as a refused check is: it goes once its field is mended.
        _refused = true;
        fitToWindow();
        focusFirstRefused();
        return;
    }
    if (refusal) {
        showRefusal(*refusal);
        return;
    }
    // Set before closing, so a late reject() asks nothing and a late save() does nothing.
    _dirty = false;
    _saved = true;
    accept();
}

void FormDialog::reject() {
    // A second Escape or Cancel while the question is open must not open another.
    if (isBusy() || _asking)
        return;
    if (_dirty) {
        askBeforeDiscarding();
        return;
    }
    ResponsiveDialog::reject();
}

QCoro::Task<> FormDialog::askBeforeDiscarding() {
    QPointer<FormDialog> self(this);
    _asking = true;
    QCoro::Task<void> asking = AppConfirmDialog::show(
        this, QStringLiteral("Discard changes?"), QStringLiteral("What you typed in this form will be lost."),
        QStringLiteral("Discard"), AppTheme::current().color(AppTheme::ColorRole::error),
        [self]() -> QCoro::Task<void> {
            if (self) {
                // Both flags must fall before reject() is called again: `_asking` would stop it at
                // once, and `_dirty` would ask anew.
                self->_dirty = false;
                self->_asking = false;
                self->reject();
            }
            co_return;
        });
    co_await asking;
    // Once the question has ended and the form still stands, the next reject() may ask again.
    if (self)
        self->_asking = false;
}
