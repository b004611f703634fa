#pragma once

#include "core/models/unit.h"

#include <QList>
#include <QString>

// The SQL of units of measure. Each write is one transaction with its outbox row. Units carry no
// uniqueness: two units may share a name or an abbreviation.
class UnitRepository {
public:
    // By name; a blank search narrows nothing and looks into name and abbreviation.
    QList<Unit> getAll(bool includeDeleted, const QString& searchText) const;
    Unit create(const QString& name, const QString& abbreviation) const;
    void update(const QString& id, const QString& name, const QString& abbreviation) const;
    void deactivate(const QString& id) const;
    void restore(const QString& id) const;

    // SQL for the abbreviation of the unit that `nameColumn` names (a product's unit is kept by
    // name): a live unit's, else the one last deactivated, so a product keeps its unit's short name
    // after the unit is retired from the list.
    static QString abbreviationOfSql(const QString& nameColumn);
};
