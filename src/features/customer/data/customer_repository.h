#pragma once

#include "core/models/customer.h"

#include <QList>
#include <QString>

struct PartyFields;

// The customers the shop sells to, the twin of the supplier store without a contact person (its
// field in PartyFields is ignored). A GSTIN written must be able to exist and match the state
// (StoreRefusal otherwise); other failures are thrown as the database reports them.
class CustomerRepository {
public:
    // By name (character order); the search looks into name, phone, e-mail and GSTIN.
    QList<Customer> getAll(bool includeDeleted, const QString& searchText) const;
    // The first `limit` live customers by name that the search finds, whatever a screen's list shows:
    // the lookup of a customer picker.
    QList<Customer> lookup(const QString& searchText, int limit) const;
    Customer create(const PartyFields& fields) const;
    // An unknown id changes nothing but is still recorded for the cloud.
    void update(const QString& id, const PartyFields& fields) const;
    void deactivate(const QString& id) const;
};
