/*
 * Turns the rows of the shared customers PartyTable into Customer objects and passes writes on to
 * it, keeping no state between calls.
 */
#include "features/customer/data/customer_repository.h"

#include "features/party/data/party_fields.h"
#include "features/party/data/party_table.h"

#include <algorithm>

QList<Customer> CustomerRepository::getAll(bool includeDeleted, const QString& searchText) const {
    QList<Customer> customers;
    for (const RowMap& row : PartyTable::customers().getAll(includeDeleted, searchText))
        customers.append(Customer::fromMap(row));
    return customers;
}

QList<Customer> CustomerRepository::lookup(const QString& searchText, int limit) const {
    QList<Customer> customers;
    // Leaves deactivated customers out and asks for at least one row: a limit of 0 or -5 becomes
    // 1, while 20 stays 20.
    for (const RowMap& row : PartyTable::customers().getAll(false, searchText, std::max(limit, 1)))
        customers.append(Customer::fromMap(row));
    return customers;
}

Customer CustomerRepository::create(const PartyFields& fields) const {
    // The result is read from the row that the table's create returns, not from the fields passed
    // in.
    return Customer::fromMap(PartyTable::customers().create(fields));
}

void CustomerRepository::update(const QString& id, const PartyFields& fields) const {
    PartyTable::customers().update(id, fields);
}

void CustomerRepository::deactivate(const QString& id) const {
    PartyTable::customers().deactivate(id);
}
