#include "features/customer/presentation/providers/customer_provider.h"

#include "core/providers/business_data_hub.h"
#include "features/supplier/data/party_fields.h"

#include <exception>

CustomerProvider::CustomerProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Customers, this, [this] { loadCustomers(); }, [this] { clear(); });
    loadCustomers();
}

void CustomerProvider::loadCustomers() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        _customers = _repository.getAll(_includeDeleted, _searchQuery);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load customers: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

template <typename Write> bool CustomerProvider::write(const QString& failurePrefix, Write&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        _error = failurePrefix + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadCustomers();
    return true;
}

bool CustomerProvider::addCustomer(const PartyFields& fields) {
    return write(QStringLiteral("Failed to add customer: "), [&] { _repository.create(fields); });
}

bool CustomerProvider::updateCustomer(const QString& id, const PartyFields& fields) {
    return write(QStringLiteral("Failed to update customer: "), [&] { _repository.update(id, fields); });
}

bool CustomerProvider::deactivateCustomer(const QString& id) {
    return write(QStringLiteral("Failed to deactivate customer: "), [&] { _repository.deactivate(id); });
}

void CustomerProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadCustomers();
}

void CustomerProvider::toggleIncludeDeleted(bool include) {
    _includeDeleted = include;
    loadCustomers();
}

// Another business's customers must never show, so the list goes before the new file is read.
void CustomerProvider::clear() {
    _customers.clear();
    _error.reset();
    emit changed();
}
