#pragma once

#include "core/models/customer.h"
#include "features/customer/data/customer_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct PartyFields;

// The customer list of the customers screen, which the POS cart panel offers as its customer
// choice, so the search and the include-deactivated setting narrow both. Nothing here throws: a
// failure becomes the error text and the list stays as it was.
class CustomerProvider : public QObject {
    Q_OBJECT

public:
    // Loads the list at once and joins the reload after a pull and on a business change.
    explicit CustomerProvider(QObject* parent = nullptr);

    const QList<Customer>& customers() const { return _customers; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    // As typed, untrimmed.
    QString searchQuery() const { return _searchQuery; }
    bool includeDeleted() const { return _includeDeleted; }

    void loadCustomers();
    // Each reloads the list before it answers true; a failure answers false without a reload.
    bool addCustomer(const PartyFields& fields);
    bool updateCustomer(const QString& id, const PartyFields& fields);
    bool deactivateCustomer(const QString& id);
    // Both store the value and reload.
    void setSearchQuery(const QString& query);
    void toggleIncludeDeleted(bool include);

signals:
    void changed();

private:
    template <typename Write> bool write(const QString& failurePrefix, Write&& body);
    void clear();

    CustomerRepository _repository;
    QList<Customer> _customers;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
    bool _includeDeleted = false;
};
