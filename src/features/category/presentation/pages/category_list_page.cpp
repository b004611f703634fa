/*
 * Describes the categories screen to the generic MasterListPage: categoryKind supplies the fixed
 * texts and categoryBook the functions that read and change the data. Rows come from the
 * provider's loaded list, and saves, deactivations and restores go back to that same provider. It
 * is looked up in the registry when a page is built and captured by reference, so it must outlive
 * the page.
 */
#include "features/category/presentation/pages/category_list_page.h"

#include "core/providers/state_holder_registry.h"
#include "core/widgets/avatar.h"
#include "features/category/presentation/dialogs/category_form_dialog.h"
#include "features/category/presentation/providers/category_provider.h"

namespace {
MasterKind categoryKind() {
    MasterKind kind;
    kind.objectName = QStringLiteral("category_list_page");
    kind.searchHint = QStringLiteral("Search categories...");
    kind.addButton = QStringLiteral("Add Category");
    kind.addIcon = QStringLiteral("add");
    kind.loadingText = QStringLiteral("Loading categories...");
    kind.emptyIcon = QStringLiteral("category");
    kind.emptyTitle = QStringLiteral("No categories found");
    kind.emptyHint = QStringLiteral("Add new categories to organize products.");
    kind.confirmTitle = QStringLiteral("Deactivate Category");
    kind.confirmMessage = [](const MasterRow& row) {
        return QStringLiteral("Are you sure you want to deactivate category \"") + row.name +
               QStringLiteral("\"?");
    };
    kind.confirmLabel = QStringLiteral("Deactivate");
    kind.deactivateTip = QStringLiteral("Deactivate");
    return kind;
}

MasterRow rowOf(const Category& category) {
    MasterRow row;
    row.id = category.id.value_or(QString());
    row.name = category.name;
    row.subtitle = category.description.value_or(QString()).trimmed();
    // The deletion time doubles as the flag: a category that has one is shown as deactivated.
    row.deactivated = category.deletedAt.has_value();
    row.avatar = Avatar::initial(category.name, QStringLiteral("?"));
    return row;
}

// Turns the form's empty description into nullopt, the repository's form for a category without
// one.
std::optional<QString> noneWhenEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

MasterBook categoryBook(CategoryProvider& provider) {
    MasterBook book;
    book.holder = &provider;
    book.rows = [&provider] {
        QList<MasterRow> rows;
        for (const Category& category : provider.categories())
            rows.append(rowOf(category));
        return rows;
    };
    book.reload = [&provider] { provider.loadCategories(); };
    book.form = [&provider](const std::optional<QString>& id, QWidget* parent) -> FormDialog* {
        // Stays empty without an id, which makes the dialog open in its add form.
        std::optional<Category> category;
        if (id) {
            for (const Category& c : provider.categories())
                if (c.id == *id)
                    category = c;
            // The id is no longer in the loaded list, for instance after a reload under another
            // search. Returning no form avoids opening an add form for what was meant as an edit.
            if (!category)
                return nullptr;
        }
        auto* dialog = new CategoryFormDialog(category, parent);
        // The id is captured by value because the callback outlives this call, while the parameter
        // is only a reference.
        dialog->setSave(
            [&provider, id](const QString& name, const QString& description) -> std::optional<QString> {
                const bool saved = id ? provider.updateCategory(*id, name, noneWhenEmpty(description))
                                      : provider.addCategory(name, noneWhenEmpty(description));
                if (saved)
                    return std::nullopt;
                // Falls back to an empty text rather than nullopt, since nullopt would tell the
                // form that the save had worked.
                return provider.error().value_or(QString());
            });
        return dialog;
    };
    book.deactivate = [&provider](const QString& id) { return provider.deactivateCategory(id); };
    book.restore = [&provider](const QString& id) { return provider.restoreCategory(id); };
    return book;
}
} // namespace

CategoryListPage::CategoryListPage(QWidget* parent)
    : MasterListPage(categoryKind(), categoryBook(StateHolderRegistry::current().get<CategoryProvider>()),
                     parent) {}
