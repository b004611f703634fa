#pragma once

#include "core/models/godown.h"

#include <QList>
#include <QString>

struct GodownFields;

// The SQL of godowns. Each write is one transaction with its outbox row; a name or code that is
// taken (also by a deactivated godown) is refused with a CatalogueError. A deactivated godown stays
// deactivated: there is no restore.
class GodownRepository {
public:
    // Active godowns first, then by name; the search looks into name, code and location.
    QList<Godown> getAll(bool includeDeleted, const QString& searchText) const;
    Godown create(const GodownFields& fields) const;
    void update(const QString& id, const GodownFields& fields) const;
    void deactivate(const QString& id) const;
    // "GDN-" and the clock's last four milliseconds digits, counted on while a godown (deactivated
    // ones included) has that code.
    QString suggestCode() const;
};
