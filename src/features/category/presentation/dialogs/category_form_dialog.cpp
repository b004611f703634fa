/*
 * Sets up the shared form with two entries and joins them to a save callback. A given category
 * fills both and switches title and button to their edit wording.
 */
#include "features/category/presentation/dialogs/category_form_dialog.h"

CategoryFormDialog::CategoryFormDialog(const std::optional<Category>& category, QWidget* parent)
    : MasterFormDialog(
          category ? QStringLiteral("Edit Category") : QStringLiteral("Add New Category"),
          {{QStringLiteral("Category Name *"), QStringLiteral("e.g. Beverages, Electronics"),
            QStringLiteral("category"), QStringLiteral("Please enter category name"), 1,
            QStringLiteral("A category named")},
           {QStringLiteral("Description (Optional)"), QStringLiteral("Brief category details..."),
            QStringLiteral("description"), QString(), 3}},
          category ? QStringList{category->name, category->description.value_or(QString())} : QStringList{},
          category ? QStringLiteral("Update") : QStringLiteral("Create"), 460, parent) {
    setObjectName(QStringLiteral("category_form_dialog"));
}

void CategoryFormDialog::setSave(Save save) {
    // The texts are read at each submit. The indexes follow the order of the entries in the
    // constructor, so both must change together.
    setSubmit([this, save = std::move(save)] { return save(trimmedText(0), trimmedText(1)); });
}
