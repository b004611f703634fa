/*
 * Keeps the supplier list in memory and runs every repository call through the base class's
 * runLoad and runWrite, each with the opening words of its error message.
 */
#include "features/supplier/presentation/providers/supplier_provider.h"

#include "features/party/data/party_fields.h"

SupplierProvider::SupplierProvider(QObject* parent)
    : MasterListStateHolder(BusinessDataHub::ReloadOrder::Suppliers, parent) {
    loadSuppliers();
}

void SupplierProvider::loadSuppliers() {
    runLoad(QStringLiteral("Failed to load suppliers: "),
            [this] { _suppliers = _repository.getAll(includeDeleted(), searchQuery()); });
}

std::optional<Supplier> SupplierProvider::addSupplier(const PartyFields& fields) {
    std::optional<Supplier> created;
    if (!runWrite(QStringLiteral("Failed to add supplier: "), [&] { created = _repository.create(fields); }))
        created.reset();
    return created;
}

bool SupplierProvider::updateSupplier(const QString& id, const PartyFields& fields) {
    return runWrite(QStringLiteral("Failed to update supplier: "), [&] { _repository.update(id, fields); });
}

bool SupplierProvider::deactivateSupplier(const QString& id) {
    return runWrite(QStringLiteral("Failed to deactivate supplier: "), [&] { _repository.deactivate(id); });
}
