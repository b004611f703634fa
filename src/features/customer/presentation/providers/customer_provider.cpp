/*
 * Passes every customer store call to the base class's runLoad or runWrite, with a text that
 * prefixes the error. A load replaces the list that customers() exposes.
 */
#include "features/customer/presentation/providers/customer_provider.h"

#include "features/party/data/party_fields.h"

CustomerProvider::CustomerProvider(QObject* parent)
    : MasterListStateHolder(BusinessDataHub::ReloadOrder::Customers, parent) {
    loadCustomers();
}

void CustomerProvider::loadCustomers() {
    // The list is assigned only after getAll has returned, so a throw leaves the previous
    // customers in place.
    runLoad(QStringLiteral("Failed to load customers: "),
            [this] { _customers = _repository.getAll(includeDeleted(), searchQuery()); });
}

bool CustomerProvider::addCustomer(const PartyFields& fields) {
    return runWrite(QStringLiteral("Failed to add customer: "), [&] { _repository.create(fields); });
}

bool CustomerProvider::updateCustomer(const QString& id, const PartyFields& fields) {
    return runWrite(QStringLiteral("Failed to update customer: "), [&] { _repository.update(id, fields); });
}

bool CustomerProvider::deactivateCustomer(const QString& id) {
    return runWrite(QStringLiteral("Failed to deactivate customer: "), [&] { _repository.deactivate(id); });
}
