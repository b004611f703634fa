#pragma once

#include "core/models/category.h"
#include "features/category/data/category_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The category list of the categories screen, which the product form and the products screen's
// filter also read. The writes never throw: a failure becomes the error text.
class CategoryProvider : public QObject {
    Q_OBJECT

public:
    // Loads the list at once.
    explicit CategoryProvider(QObject* parent = nullptr);

    const QList<Category>& categories() const { return _categories; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    QString searchQuery() const { return _searchQuery; }
    bool includeDeleted() const { return _includeDeleted; }

    // A failed load keeps the previous list.
    void loadCategories();
    bool addCategory(const QString& name, const std::optional<QString>& description);
    bool updateCategory(const QString& id, const QString& name, const std::optional<QString>& description);
    bool deactivateCategory(const QString& id);
    bool restoreCategory(const QString& id);
    // Both store the value as given and reload.
    void setSearchQuery(const QString& query);
    void toggleIncludeDeleted(bool include);

signals:
    void changed();

private:
    template <typename Write> bool write(const char* failurePrefix, Write&& body);
    void clear();

    CategoryRepository _repository;
    QList<Category> _categories;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
    bool _includeDeleted = false;
};
