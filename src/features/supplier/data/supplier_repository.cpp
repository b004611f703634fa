/*
 * Gives the suppliers table a typed face: rows read from the shared party table become Supplier
 * values, and writes are passed on to it unchanged. It holds no state and catches nothing, so
 * failures reach the caller.
 */
#include "features/supplier/data/supplier_repository.h"

#include "features/party/data/party_fields.h"
#include "features/party/data/party_table.h"

#include <algorithm>

QList<Supplier> SupplierRepository::getAll(bool includeDeleted, const QString& searchText) const {
    QList<Supplier> suppliers;
    for (const RowMap& row : PartyTable::suppliers().getAll(includeDeleted, searchText))
        suppliers.append(Supplier::fromMap(row));
    return suppliers;
}

QList<Supplier> SupplierRepository::lookup(const QString& searchText, int limit) const {
    QList<Supplier> suppliers;
    // Deactivated suppliers are left out, and a limit of 0 or less is raised to 1.
    for (const RowMap& row : PartyTable::suppliers().getAll(false, searchText, std::max(limit, 1)))
        suppliers.append(Supplier::fromMap(row));
    return suppliers;
}

Supplier SupplierRepository::create(const PartyFields& fields) const {
    return Supplier::fromMap(PartyTable::suppliers().create(fields));
}

void SupplierRepository::update(const QString& id, const PartyFields& fields) const {
    PartyTable::suppliers().update(id, fields);
}

void SupplierRepository::deactivate(const QString& id) const {
    PartyTable::suppliers().deactivate(id);
}
