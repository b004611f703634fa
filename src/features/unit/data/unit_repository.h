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
};
