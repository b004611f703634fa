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
    // Every live category by name, whatever this screen's search and include-deactivated setting:
    // the choices of the product form and of the products screen's filter.
    const QList<Category>& choices() const { return _choices; }

    // A failed load keeps the previous list.
    void loadCategories();
    bool addCategory(const QString& name, const std::optional<QString>& description);
    bool updateCategory(const QString& id, const QString& name, const std::optional<QString>& description);
    bool deactivateCategory(const QString& id);
    bool restoreCategory(const QString& id);

signals:
    void choicesChanged();

private:
    void reload() override { loadCategories(); }
    void clearItems() override;
    void setChoices(const QList<Category>& choices);

    CategoryRepository _repository;
    QList<Category> _categories;
    QList<Category> _choices;
};
