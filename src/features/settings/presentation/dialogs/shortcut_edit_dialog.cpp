/*
 * Edits a shortcut in memory and writes it to the shared ShortcutProvider only on save. The chips,
 * the recorded key, the pick list and the reset button change the same four modifier flags and the
 * selected key, then call render(), which derives the preview, the notices and the state of the
 * Save button from them. show() wraps the dialog's life in a coroutine and hands the caller the
 * outcome that save() filled in.
 */
#include "features/settings/presentation/dialogs/shortcut_edit_dialog.h"

#include "core/providers/shortcut_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/chip.h"
#include "core/widgets/dialog_closed.h"
#include "core/widgets/dialog_focus.h"
#include "core/widgets/notice_box.h"
#include "features/settings/presentation/widgets/key_record_box.h"
#include "features/settings/presentation/widgets/settings_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kBlue(0xFF2563EB);
const QColor kAmber(0xFFD97706);
const QColor kRed(0xFFDC2626);

// The names by which commands store their modifiers. They are compared as text, so they stay apart
// from the captions on screen: "Control" is shown as "Ctrl", "Meta" as "Win" or "Win / Cmd".
const QString kControl = QStringLiteral("Control");
const QString kShift = QStringLiteral("Shift");
const QString kAlt = QStringLiteral("Alt");
const QString kMeta = QStringLiteral("Meta");
} // namespace

// The list is built once, on the first call. render() looks up the selected key here by exact
// text, so an entry must be spelled as keyText() spells the same key.
const QStringList& ShortcutEditDialog::pickKeys() {
    static const QStringList keys = [] {
        QStringList list;
        for (char c = 'A'; c <= 'Z'; ++c)
            list.append(QString(QLatin1Char(c)));
        for (char c = '0'; c <= '9'; ++c)
            list.append(QString(QLatin1Char(c)));
        for (int n = 1; n <= 12; ++n)
            list.append(QStringLiteral("F%1").arg(n));
        list << QStringLiteral(",") << QStringLiteral(".") << QStringLiteral("Enter")
             << QStringLiteral("Space") << QStringLiteral("Escape");
        return list;
    }();
    return keys;
}

// The named cases keep the pick list's spelling, which the upper-casing in the default branch
// would not: "Enter" there would become "ENTER". The main and the keypad Enter keys record the
// same text. A label made only of blanks trims to empty, which onKeyCaptured() ignores.
QString ShortcutEditDialog::keyText(int key) {
    switch (key) {
    case Qt::Key_Comma:
        return QStringLiteral(",");
    case Qt::Key_Period:
        return QStringLiteral(".");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("Enter");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    case Qt::Key_Space:
        return QStringLiteral("Space");
    default:
        return ShortcutCommand::keyLabel(key).toUpper().trimmed();
    }
}

QCoro::Task<ShortcutEditDialog::Outcome> ShortcutEditDialog::show(QWidget* context, ShortcutCommand command) {
    // Guarded, since the parent window can delete the dialog while the coroutine waits. In that
    // case the caller gets a default outcome, with saved false.
    QPointer<ShortcutEditDialog> dialog =
        new ShortcutEditDialog(context ? context->window() : nullptr, command);
    dialog->open();
    co_await DialogClosed(dialog);
    Outcome outcome;
    if (dialog) {
        // The outcome is copied out before the deletion is scheduled; the dialog does not delete
        // itself on close, so this is where it is released.
        outcome = dialog->outcome();
        dialog->deleteLater();
    }
    co_return outcome;
}

void ShortcutEditDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    DialogFocus::takeKeyboard(this);
}

// The body reads _command, not the parameter, which has been moved from by then. The provider is
// held by reference and must outlive the dialog.
ShortcutEditDialog::ShortcutEditDialog(QWidget* parent, ShortcutCommand command)
    : QDialog(parent), _shortcuts(StateHolderRegistry::current().get<ShortcutProvider>()),
      _command(std::move(command)) {
    setObjectName(QStringLiteral("shortcut_edit_dialog"));
    setWindowTitle(_command.label());
    setModal(true);
    setMaximumWidth(maxWidth);
    const QStringList modifiers = _command.effectiveModifiers();
    _ctrl = modifiers.contains(kControl);
    _shift = modifiers.contains(kShift);
    _alt = modifiers.contains(kAlt);
    _meta = modifiers.contains(kMeta);
    // Upper case matches what keyText() gives for letters, so a key stored as "p" is selected as
    // "P".
    _selectedKey = _command.effectiveKey().toUpper();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(14);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(AppIcons::label(QStringLiteral("keyboard"), 28, kBlue, this), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(SettingsCard::label(_command.label(), 17, 700, this));
    auto* description = SettingsCard::mutedLabel(_command.description(), this);
    description->setWordWrap(true);
    // Caps the description at two lines of text: with a line spacing of 16 the limit is 16 * 2 + 2
    // = 34 pixels.
    description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
    titles->addWidget(description);
    heading->addLayout(titles, 1);
    layout->addLayout(heading);

    auto* previewBox = new QFrame(this);
    previewBox->setObjectName(QStringLiteral("shortcut_preview_box"));
    previewBox->setStyleSheet(
        QStringLiteral("#shortcut_preview_box { background: rgba(37, 99, 235, 0.06); border: "
                       "1px solid rgba(37, 99, 235, 0.30); border-radius: 12px; }"));
    auto* previewColumn = new QVBoxLayout(previewBox);
    previewColumn->setContentsMargins(16, 12, 16, 14);
    previewColumn->addWidget(SettingsCard::mutedLabel(QStringLiteral("Assigned Combination"), previewBox), 0,
                             Qt::AlignHCenter);
    _preview = SettingsCard::label(QString(), 24, 800, previewBox);
    _preview->setObjectName(QStringLiteral("shortcut_preview"));
    _preview->setStyleSheet(QStringLiteral("color: %1;").arg(kBlue.name()));
    previewColumn->addWidget(_preview, 0, Qt::AlignHCenter);
    layout->addWidget(previewBox);

    layout->addWidget(SettingsCard::label(QStringLiteral("Modifier Keys"), 13, 600, this));
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    // Ties the stored name, the caption and the flag of each modifier together, so that one loop
    // can build the chips.
    const struct {
        QString name;
        const char* label;
        bool* flag;
    } chips[] = {{kControl, "Ctrl", &_ctrl},
                 {kShift, "Shift", &_shift},
                 {kAlt, "Alt", &_alt},
                 {kMeta, "Win / Cmd", &_meta}};
    for (const auto& modifier : chips) {
        auto* chip = new Chip(QString::fromLatin1(modifier.label), this);
        // The pointer is copied out because the array ends with the constructor, while the member
        // it points to lives as long as the dialog.
        bool* flag = modifier.flag;
        connect(chip, &Chip::clicked, this, [this, flag] {
            *flag = !*flag;
            render();
        });
        chipRow->addWidget(chip);
        // Keyed by the stored name, so render() can match a chip against currentModifiers().
        _chips.append({modifier.name, chip});
    }
    chipRow->addStretch();
    layout->addLayout(chipRow);

    layout->addWidget(SettingsCard::label(QStringLiteral("Primary Key"), 13, 600, this));
    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(8);
    _keyBox = new KeyRecordBox(this);
    connect(_keyBox, &KeyRecordBox::keyPressed, this, [this](int key) { onKeyCaptured(key); });
    keyRow->addWidget(_keyBox, 1);
    _pick = new QComboBox(this);
    _pick->setPlaceholderText(QStringLiteral("Pick"));
    _pick->addItems(pickKeys());
    _pick->setMaxVisibleItems(12);
    // activated fires only for a choice by the user, not for setCurrentIndex(), so the index set
    // in render() does not come back here.
    connect(_pick, &QComboBox::activated, this, [this](int index) {
        _selectedKey = _pick->itemText(index);
        _keyBox->setRecording(false);
        render();
    });
    keyRow->addWidget(_pick);
    layout->addLayout(keyRow);

    _conflict = new NoticeBox(NoticeBox::TextStyle::body, this);
    _conflict->setAccent(kAmber);
    _conflict->setIcon(QStringLiteral("warning"));
    layout->addWidget(_conflict);
    _refusal = new NoticeBox(NoticeBox::TextStyle::body, this);
    _refusal->setAccent(kRed);
    _refusal->setIcon(QStringLiteral("block"));
    layout->addWidget(_refusal);

    auto* buttons = new QHBoxLayout;
    _reset = new QPushButton(QStringLiteral("Reset to Default"), this);
    _reset->setProperty("variant", QStringLiteral("text"));
    _reset->setIcon(AppIcons::icon(QStringLiteral("restore"),
                                   AppTheme::of(this).color(AppTheme::ColorRole::primaryText), 18));
    // Push buttons in a QDialog are auto-default, so Enter could click one. Enter is also a key
    // that can be recorded here, so all three buttons turn this off.
    _reset->setAutoDefault(false);
    connect(_reset, &QPushButton::clicked, this, &ShortcutEditDialog::resetToDefault);
    buttons->addWidget(_reset);
    buttons->addStretch();
    _cancel = new QPushButton(QStringLiteral("Cancel"), this);
    _cancel->setProperty("variant", QStringLiteral("text"));
    _cancel->setAutoDefault(false);
    // Closes without touching the outcome, so saved stays false.
    connect(_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    buttons->addWidget(_cancel);
    _save = new QPushButton(QStringLiteral("Save Shortcut"), this);
    _save->setAutoDefault(false);
    connect(_save, &QPushButton::clicked, this, &ShortcutEditDialog::save);
    buttons->addWidget(_save);
    layout->addLayout(buttons);

    // Must come last: render() uses the chips, the key box, the list, both notices and the Save
    // button.
    render();
}

// Expects the stored name, such as "Control"; the caption "Ctrl" or an unknown name gives null.
Chip* ShortcutEditDialog::modifierChip(const QString& name) const {
    for (const auto& [modifier, chip] : _chips) {
        if (modifier == name)
            return chip;
    }
    return nullptr;
}

bool ShortcutEditDialog::isRecording() const {
    return _keyBox->isRecording();
}

QString ShortcutEditDialog::candidatePreview() const {
    QStringList parts;
    if (_ctrl)
        parts.append(QStringLiteral("Ctrl"));
    if (_shift)
        parts.append(QStringLiteral("Shift"));
    if (_alt)
        parts.append(QStringLiteral("Alt"));
    if (_meta)
        parts.append(QStringLiteral("Win"));
    parts.append(_selectedKey);
    return parts.join(QStringLiteral(" + "));
}

QStringList ShortcutEditDialog::currentModifiers() const {
    QStringList names;
    if (_ctrl)
        names.append(kControl);
    if (_shift)
        names.append(kShift);
    if (_alt)
        names.append(kAlt);
    if (_meta)
        names.append(kMeta);
    return names;
}

// Modifiers are only switched on here, never off, and recording goes on after them. With Ctrl
// already set, pressing Shift and then K gives "Ctrl + Shift + K"; a chip or the reset clears a
// flag.
void ShortcutEditDialog::onKeyCaptured(int key) {
    // A modifier only sets its flag; a combination is its modifiers pressed first, then its key.
    switch (key) {
    case Qt::Key_Control:
        _ctrl = true;
        break;
    case Qt::Key_Shift:
        _shift = true;
        break;
    case Qt::Key_Alt:
        _alt = true;
        break;
    case Qt::Key_Meta:
        _meta = true;
        break;
    default: {
        const QString text = keyText(key);
        // A key without a text changes nothing and leaves the box recording, so the user can press
        // another one.
        if (text.isEmpty())
            return;
        _selectedKey = text;
        _keyBox->setRecording(false);
        break;
    }
    }
    render();
}

// Loads the default into the editor only; the provider still holds the old combination until
// save() runs.
void ShortcutEditDialog::resetToDefault() {
    const QStringList modifiers = _command.defaultModifiers();
    _ctrl = modifiers.contains(kControl);
    _shift = modifiers.contains(kShift);
    _alt = modifiers.contains(kAlt);
    _meta = modifiers.contains(kMeta);
    _selectedKey = _command.defaultKey().toUpper();
    _keyBox->setRecording(false);
    render();
}

void ShortcutEditDialog::save() {
    // The holder is looked up before the update, because afterwards it no longer has this
    // combination and the search would miss it.
    const std::optional<ShortcutCommand> holder =
        _shortcuts.findConflict(_selectedKey, currentModifiers(), _command.id());
    // When the provider turns the change down, the dialog stays open with its notices refreshed
    // and the outcome still unsaved.
    if (!_shortcuts.updateShortcut(_command.id(), _selectedKey, currentModifiers())) {
        render();
        return;
    }
    _outcome.saved = true;
    if (holder) {
        // The holder is fetched again by id, since the copy above predates the save. If this
        // command had Ctrl+K and takes Ctrl+P from another, displaced shows the other one with
        // Ctrl+K.
        for (const ShortcutCommand& command : _shortcuts.commands()) {
            if (command.id() == holder->id())
                _outcome.displaced = command;
        }
    }
    done(QDialog::Accepted);
}

// Has to run after every change to the flags or the selected key, as no widget updates itself from
// them.
void ShortcutEditDialog::render() {
    _preview->setText(candidatePreview());
    _keyBox->setKeyText(_selectedKey);
    for (const auto& [name, chip] : _chips)
        chip->setChecked(currentModifiers().contains(name));
    // A key outside the list gives index -1, which clears the choice and shows the "Pick"
    // placeholder.
    _pick->setCurrentIndex(static_cast<int>(pickKeys().indexOf(_selectedKey)));

    const std::optional<QString> refusal = ShortcutCommand::bindingRefusal(currentModifiers(), _selectedKey);
    _refusal->setText(refusal.value_or(QString()));
    _refusal->setVisible(refusal.has_value());
    // Save is open only to a combination the binding rules accept; a conflict alone does not block
    // it.
    _save->setEnabled(!refusal);

    const std::optional<ShortcutCommand> holder =
        _shortcuts.findConflict(_selectedKey, currentModifiers(), _command.id());
    if (holder)
        _conflict->setText(
            QStringLiteral("Conflict: \"%1\" is already bound to \"%2\". Saving will reassign it.")
                .arg(candidatePreview(), holder->label()));
    // A refusal hides the conflict notice, because its promise to reassign cannot come true while
    // Save is disabled.
    _conflict->setVisible(holder.has_value() && !refusal);
    // Showing or hiding a notice changes the height needed, so the dialog is fitted again at the
    // end.
    adjustSize();
}
