#pragma once

#include "core/models/category.h"

#include <QList>
#include <QString>

#include <optional>

// The SQL of product categories. Each write is one transaction with its outbox row; a name that is
// taken (also by a deactivated category) is refused with a CatalogueError.
class CategoryRepository {
public:
    // By name; a blank search narrows nothing and looks into name and description.
    QList<Category> getAll(bool includeDeleted, const QString& searchText) const;
    Category create(const QString& name, const std::optional<QString>& description) const;
    void update(const QString& id, const QString& name, const std::optional<QString>& description) const;
    void deactivate(const QString& id) const;
    void restore(const QString& id) const;
};
