#pragma once

#include "core/models/supplier.h"
#include "core/providers/master_list_state_holder.h"
#include "features/supplier/data/supplier_repository.h"

#include <QList>
#include <QString>

#include <optional>

struct PartyFields;

// The supplier list of the suppliers screen, which the purchase entry form offers as its supplier
// choice, so the search and the include-deactivated setting narrow both. Nothing here throws: a
// failure becomes the error text and the list stays as it was.
class SupplierProvider : public MasterListStateHolder {
    Q_OBJECT

public:
    // Loads the list at once and joins the reload after a pull and on a business change.
    explicit SupplierProvider(QObject* parent = nullptr);

    const QList<Supplier>& suppliers() const { return _suppliers; }

    void loadSuppliers();
    // Each reloads the list before it answers; a failure answers false (none) without a reload.
    // The supplier as written, so a form that added it can choose it by its id.
    std::optional<Supplier> addSupplier(const PartyFields& fields);
    bool updateSupplier(const QString& id, const PartyFields& fields);
    bool deactivateSupplier(const QString& id);

private:
    void reload() override { loadSuppliers(); }
    void clearItems() override { _suppliers.clear(); }

    SupplierRepository _repository;
    QList<Supplier> _suppliers;
};
