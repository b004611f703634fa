/*
 * Builds the form for a new or an existing godown on top of the shared master form, adding an
 * active switch below its text entries. The entries are known by position: the start texts, the
 * field accessors and the saving code all count on name, code, location, description as 0 to 3.
 * Moving one means changing all of them.
 */
#include "features/godown/presentation/dialogs/godown_form_dialog.h"

#include "core/widgets/form_text_field.h"
#include "core/widgets/toggle_switch.h"
#include "features/godown/data/godown_fields.h"

#include <QAction>
#include <QVBoxLayout>

namespace {
// A godown stored without a code is offered a suggestion as well, so opening it and saving gives
// it one.
QStringList startTexts(const std::optional<Godown>& godown, const GodownFormDialog::SuggestCode& suggest) {
    if (!godown)
        return {QString(), suggest(), QString(), QString()};
    const QString code = godown->code.value_or(QString()).trimmed();
    return {godown->name, code.isEmpty() ? suggest() : code, godown->location.value_or(QString()),
            godown->description.value_or(QString())};
}
} // namespace

// The texts "A godown named" and "A godown with the code" are the opening words of the
// repository's refusals, so a change of wording there has to be made here too.
GodownFormDialog::GodownFormDialog(const std::optional<Godown>& godown, SuggestCode suggestCode,
                                   QWidget* parent)
    : MasterFormDialog(
          godown ? QStringLiteral("Edit Godown Location") : QStringLiteral("Add New Godown"),
          {{QStringLiteral("Godown / Warehouse Name *"), QStringLiteral("e.g. Main Central Warehouse"),
            QStringLiteral("warehouse"), QStringLiteral("Please enter warehouse name"), 1,
            QStringLiteral("A godown named")},
           {QStringLiteral("Warehouse Code"), QStringLiteral("e.g. GDN-01"), QStringLiteral("qr_code"),
            QString(), 1, QStringLiteral("A godown with the code")},
           {QStringLiteral("Location / City (Optional)"), QStringLiteral("e.g. Industrial Area, Gate 3"),
            QStringLiteral("location_on"), QString()},
           {QStringLiteral("Description / Notes (Optional)"),
            QStringLiteral("e.g. Cold storage unit for perishables"), QStringLiteral("notes"), QString(), 2}},
          startTexts(godown, suggestCode), godown ? QStringLiteral("Update") : QStringLiteral("Create"), 480,
          parent),
      _active(new ToggleSwitch(QStringLiteral("Active Status"))) {
    setObjectName(QStringLiteral("godown_form_dialog"));
    QAction* refresh =
        codeField()->addTrailingAction(QStringLiteral("refresh"), QStringLiteral("Auto-generate Code"));
    // The lambda keeps its own copy of the suggester, because the parameter is gone once the
    // constructor returns.
    connect(refresh, &QAction::triggered, this, [this, suggestCode] { codeField()->setText(suggestCode()); });
    _active->setChecked(!godown || godown->isActive == 1);
    column()->addWidget(_active);
    // Added after the dialog's buttons were made: put it back in reading order, after the notes.
    QWidget::setTabOrder(entry(3)->editor(), _active);
    // Connected after the first setChecked, so the subtitle is set once by the direct call below,
    // even when the switch did not change.
    connect(_active, &QAbstractButton::toggled, this, &GodownFormDialog::showActiveState);
    showActiveState();
}

void GodownFormDialog::showActiveState() {
    _active->setSubtitle(_active->isChecked() ? QStringLiteral("Godown is enabled for stock allocation")
                                              : QStringLiteral("Godown is temporarily disabled"));
}

void GodownFormDialog::setSave(Save save) {
    setSubmit([this, save = std::move(save)] {
        GodownFields fields;
        // A blank optional entry arrives as an empty text, not as a missing value; the repository
        // turns it into NULL.
        fields.name = trimmedText(0);
        fields.code = trimmedText(1);
        fields.location = trimmedText(2);
        fields.description = trimmedText(3);
        fields.isActive = _active->isChecked();
        return save(fields);
    });
}
