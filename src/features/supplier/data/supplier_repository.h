#pragma once

#include "core/models/supplier.h"

#include <QList>
#include <QString>

struct PartyFields;

// The suppliers the shop buys from. The store refuses a GSTIN that cannot exist or names another state
// than the supplier's (StoreRefusal); the forms validate the phone and pincode, and duplicate names,
// phones and GSTINs are allowed. Other failures are thrown as the database reports them.
class SupplierRepository {
public:
    // By name (character order); the search looks into name, contact person, phone, e-mail and GSTIN.
    QList<Supplier> getAll(bool includeDeleted, const QString& searchText) const;
    // The first `limit` live suppliers by name that the search finds, whatever a screen's list shows:
    // the lookup of a supplier picker.
    QList<Supplier> lookup(const QString& searchText, int limit) const;
    Supplier create(const PartyFields& fields) const;
    // An unknown id changes nothing but is still recorded for the cloud.
    void update(const QString& id, const PartyFields& fields) const;
    void deactivate(const QString& id) const;
};
