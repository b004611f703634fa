/*
 * Connects the general party list page to the suppliers by wrapping SupplierProvider in a
 * PartyBook of callbacks, so the page can list, load, add, edit and deactivate without knowing the
 * provider.
 */
#include "features/supplier/presentation/pages/supplier_list_page.h"

#include "core/providers/state_holder_registry.h"
#include "features/party/presentation/models/party_kind.h"
#include "features/supplier/presentation/providers/supplier_provider.h"

namespace {
// The callbacks hold the provider by reference, so it must outlive the page. Adding reports only
// whether a supplier came back, and rows are converted afresh on each call.
PartyBook supplierBook(SupplierProvider& provider) {
    return PartyBook{
        &provider,
        [&provider] {
            QList<PartyRow> rows;
            for (const Supplier& supplier : provider.suppliers())
                rows.append(PartyRow::of(supplier));
            return rows;
        },
        [&provider] { provider.loadSuppliers(); },
        [&provider](const PartyFields& fields) { return provider.addSupplier(fields).has_value(); },
        [&provider](const QString& id, const PartyFields& fields) {
            return provider.updateSupplier(id, fields);
        },
        [&provider](const QString& id) { return provider.deactivateSupplier(id); },
    };
}
} // namespace

SupplierListPage::SupplierListPage(QWidget* parent)
    : PartyListPage(PartyKind::supplier(),
                    supplierBook(StateHolderRegistry::current().get<SupplierProvider>()), parent) {}
