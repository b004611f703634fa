#include "features/supplier/presentation/providers/supplier_provider.h"

#include "core/providers/business_data_hub.h"
#include "features/supplier/data/party_fields.h"

#include <exception>

SupplierProvider::SupplierProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Suppliers, this, [this] { loadSuppliers(); }, [this] { clear(); });
    loadSuppliers();
}

void SupplierProvider::loadSuppliers() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        _suppliers = _repository.getAll(_includeDeleted, _searchQuery);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load suppliers: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

template <typename Write> bool SupplierProvider::write(const QString& failurePrefix, Write&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        _error = failurePrefix + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadSuppliers();
    return true;
}

bool SupplierProvider::addSupplier(const PartyFields& fields) {
    return write(QStringLiteral("Failed to add supplier: "), [&] { _repository.create(fields); });
}

bool SupplierProvider::updateSupplier(const QString& id, const PartyFields& fields) {
    return write(QStringLiteral("Failed to update supplier: "), [&] { _repository.update(id, fields); });
}

bool SupplierProvider::deactivateSupplier(const QString& id) {
    return write(QStringLiteral("Failed to deactivate supplier: "), [&] { _repository.deactivate(id); });
}

void SupplierProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadSuppliers();
}

void SupplierProvider::toggleIncludeDeleted(bool include) {
    _includeDeleted = include;
    loadSuppliers();
}

// Another business's suppliers must never show, so the list goes before the new file is read.
void SupplierProvider::clear() {
    _suppliers.clear();
    _error.reset();
    emit changed();
}
