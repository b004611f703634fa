#pragma once

#include "core/models/category.h"
#include "core/providers/master_list_state_holder.h"
#include "features/category/data/category_repository.h"

#include <QList>
#include <QString>

#include <optional>

// The category list of the categories screen, which the product form and the products screen's
// filter also read. The writes never throw: a failure becomes the error text.
class CategoryProvider : public MasterListStateHolder {
    Q_OBJECT

public:
    // Loads the list at once.
    explicit CategoryProvider(QObject* parent = nullptr);

    const QList<Category>& categories() const { return _categories; }

    // A failed load keeps the previous list.
    void loadCategories();
    bool addCategory(const QString& name, const std::optional<QString>& description);
    bool updateCategory(const QString& id, const QString& name, const std::optional<QString>& description);
    bool deactivateCategory(const QString& id);
    bool restoreCategory(const QString& id);

private:
    void reload() override { loadCategories(); }
    void clearItems() override { _categories.clear(); }

    CategoryRepository _repository;
    QList<Category> _categories;
};
