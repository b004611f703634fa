#pragma once

#include "core/models/category.h"
#include "features/master/presentation/dialogs/master_form_dialog.h"

#include <functional>
#include <optional>

// Adds a category (none given) or edits one: its name and an optional description.
class CategoryFormDialog : public MasterFormDialog {
    Q_OBJECT
public:
    // The trimmed texts (an empty description stays empty: the store keeps nothing for it); answers
    // nothing when saved, else the refusal to show.
    using Save = std::function<std::optional<QString>(const QString& name, const QString& description)>;

    explicit CategoryFormDialog(const std::optional<Category>& category, QWidget* parent = nullptr);

    void setSave(Save save);

    FormTextField* nameField() const { return entry(0); }
    FormTextField* descriptionField() const { return entry(1); }
};
