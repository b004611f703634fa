/*
 * Connects the customer provider to the generic party screen. The book made here hands
 * PartyListPage callbacks that read, reload, add, update and deactivate customers, so the screen
 * never names the Customer type.
 */
#include "features/customer/presentation/pages/customer_list_page.h"

#include "core/providers/state_holder_registry.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/party/presentation/models/party_kind.h"

namespace {
// The callbacks capture the provider by reference, so it must outlive every call made through the
// book.
PartyBook customerBook(CustomerProvider& provider) {
    return PartyBook{
        &provider,
        [&provider] {
            // Rows are converted afresh on each call and keep the provider's order.
            QList<PartyRow> rows;
            for (const Customer& customer : provider.customers())
                rows.append(PartyRow::of(customer));
            return rows;
        },
        [&provider] { provider.loadCustomers(); },
        [&provider](const PartyFields& fields) { return provider.addCustomer(fields); },
        [&provider](const QString& id, const PartyFields& fields) {
            return provider.updateCustomer(id, fields);
        },
        [&provider](const QString& id) { return provider.deactivateCustomer(id); },
    };
}
} // namespace

CustomerListPage::CustomerListPage(QWidget* parent)
    : PartyListPage(PartyKind::customer(),
                    customerBook(StateHolderRegistry::current().get<CustomerProvider>()), parent) {}
