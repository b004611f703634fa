#pragma once

#include "core/models/godown.h"
#include "features/master/presentation/dialogs/master_form_dialog.h"

#include <functional>
#include <optional>

class ToggleSwitch;
struct GodownFields;

// Adds a godown (none given) or edits one: name, code, location, description and whether it is
// active. The code starts with a suggestion no godown uses when there is none yet, and its refresh
// button asks for another.
class GodownFormDialog : public MasterFormDialog {
    Q_OBJECT
public:
    // The trimmed texts and the switch; answers nothing when saved, else the refusal to show.
    using Save = std::function<std::optional<QString>(const GodownFields& fields)>;
    // A code no godown uses yet.
    using SuggestCode = std::function<QString()>;

    GodownFormDialog(const std::optional<Godown>& godown, SuggestCode suggestCode, QWidget* parent = nullptr);

    void setSave(Save save);

    FormTextField* nameField() const { return entry(0); }
    FormTextField* codeField() const { return entry(1); }
    FormTextField* locationField() const { return entry(2); }
    FormTextField* descriptionField() const { return entry(3); }
    ToggleSwitch* activeSwitch() const { return _active; }

private:
    void showActiveState();

    ToggleSwitch* _active;
};
