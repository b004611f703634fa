/*
 * Refreshes the screen's list and the choices in one load, and hands each repository call to the
 * base class's runLoad or runWrite with the prefix for its error text.
 */
#include "features/category/presentation/providers/category_provider.h"

#include <algorithm>

CategoryProvider::CategoryProvider(QObject* parent)
    : MasterListStateHolder(BusinessDataHub::ReloadOrder::Categories, parent) {
    loadCategories();
}

void CategoryProvider::loadCategories() {
    runLoad(QStringLiteral("Failed to load categories: "), [this] {
        _categories = _repository.getAll(includeDeleted(), searchQuery());
        const bool narrowed = includeDeleted() || !searchQuery().trimmed().isEmpty();
        // A search for "tea" leaves other categories out of the first result, and includeDeleted
        // adds deactivated ones, so either needs a second query. With neither, the first result
        // already is the full set of choices.
        setChoices(narrowed ? _repository.getAll(false, QString()) : _categories);
    });
}

bool CategoryProvider::addCategory(const QString& name, const std::optional<QString>& description) {
    return runWrite(QStringLiteral("Failed to add category: "),
                    [&] { _repository.create(name, description); });
}

bool CategoryProvider::updateCategory(const QString& id, const QString& name,
                                      const std::optional<QString>& description) {
    return runWrite(QStringLiteral("Failed to update category: "),
                    [&] { _repository.update(id, name, description); });
}

bool CategoryProvider::deactivateCategory(const QString& id) {
    return runWrite(QStringLiteral("Failed to deactivate category: "), [&] { _repository.deactivate(id); });
}

bool CategoryProvider::restoreCategory(const QString& id) {
    return runWrite(QStringLiteral("Failed to restore category: "), [&] { _repository.restore(id); });
}

void CategoryProvider::clearItems() {
    _categories.clear();
    // Goes through setChoices so that listeners hear of the emptying; choices that were already
    // empty emit nothing.
    setChoices({});
}

void CategoryProvider::setChoices(const QList<Category>& choices) {
    // Compares ids and names in order, so a reload that changed only a description emits nothing
    // and keeps the earlier copies.
    const auto same = [](const Category& a, const Category& b) { return a.id == b.id && a.name == b.name; };
    if (std::equal(choices.begin(), choices.end(), _choices.begin(), _choices.end(), same))
        return;
    _choices = choices;
    emit choicesChanged();
}
