#pragma once

#include "core/models/customer.h"
#include "core/providers/master_list_state_holder.h"
#include "features/customer/data/customer_repository.h"

#include <QList>
#include <QString>

#include <optional>

struct PartyFields;

// The customer list of the customers screen, narrowed by its search and its include-deactivated
// setting (the pickers of other screens look customers up in the store instead). Nothing here
// throws: a failure becomes the error text and the list stays as it was.
class CustomerProvider : public MasterListStateHolder {
    Q_OBJECT

public:
    // Loads the list at once and joins the reload after a pull and on a business change.
    explicit CustomerProvider(QObject* parent = nullptr);

    const QList<Customer>& customers() const { return _customers; }

    void loadCustomers();
    // Each reloads the list before it answers true; a failure answers false without a reload.
    bool addCustomer(const PartyFields& fields);
    bool updateCustomer(const QString& id, const PartyFields& fields);
    bool deactivateCustomer(const QString& id);

private:
    void reload() override { loadCustomers(); }
    void clearItems() override { _customers.clear(); }

    CustomerRepository _repository;
    QList<Customer> _customers;
};
