#pragma once

#include "core/database/row_map.h"
#include "features/sync/data/recorded_table.h"

#include <QList>
#include <QString>

struct PartyFields;

// The SQL shared by the two party masters, suppliers and customers, which differ only in their table,
// the name of the registration column and the supplier's contact person. Each write is one
// transaction with its outbox row; parties are deactivated, never deleted. A GSTIN being written must be
// one that can exist and belong to the party's state (StoreRefusal otherwise).
class PartyTable {
public:
    static const PartyTable& suppliers();
    static const PartyTable& customers();

    // By name; a blank search narrows nothing; a `limit` above 0 keeps only the first rows.
    QList<RowMap> getAll(bool includeDeleted, const QString& searchText, int limit = 0) const;
    // Returns the row as written.
    RowMap create(const PartyFields& fields) const;
    void update(const QString& id, const PartyFields& fields) const;
    void deactivate(const QString& id) const;

private:
    PartyTable(const QString& table, QString registrationColumn, bool hasContactPerson);

    RecordedTable _table;
    QString _name;
    QString _registrationColumn;
    bool _hasContactPerson;
};
