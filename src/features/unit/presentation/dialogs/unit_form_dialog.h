#pragma once

#include "core/models/unit.h"
#include "features/master/presentation/dialogs/master_form_dialog.h"

#include <functional>
#include <optional>

// Adds a unit of measure (none given) or edits one: its name and abbreviation, both required.
class UnitFormDialog : public MasterFormDialog {
    Q_OBJECT
public:
    // The trimmed texts; answers nothing when saved, else the refusal to show.
    using Save = std::function<std::optional<QString>(const QString& name, const QString& abbreviation)>;

    explicit UnitFormDialog(const std::optional<Unit>& unit, QWidget* parent = nullptr);

    void setSave(Save save);

    FormTextField* nameField() const { return entry(0); }
    FormTextField* abbreviationField() const { return entry(1); }
};
