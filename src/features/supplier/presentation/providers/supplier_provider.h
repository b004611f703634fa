#pragma once

#include "core/models/supplier.h"
#include "features/supplier/data/supplier_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct PartyFields;

// The supplier list of the suppliers screen, which the purchase entry form offers as its supplier
// choice, so the search and the include-deactivated setting narrow both. Nothing here throws: a
// failure becomes the error text and the list stays as it was.
class SupplierProvider : public QObject {
    Q_OBJECT

public:
    // Loads the list at once and joins the reload after a pull and on a business change.
    explicit SupplierProvider(QObject* parent = nullptr);

    const QList<Supplier>& suppliers() const { return _suppliers; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    // As typed, untrimmed.
    QString searchQuery() const { return _searchQuery; }
    bool includeDeleted() const { return _includeDeleted; }

    void loadSuppliers();
    // Each reloads the list before it answers true; a failure answers false without a reload.
    bool addSupplier(const PartyFields& fields);
    bool updateSupplier(const QString& id, const PartyFields& fields);
    bool deactivateSupplier(const QString& id);
    // Both store the value and reload.
    void setSearchQuery(const QString& query);
    void toggleIncludeDeleted(bool include);

signals:
    void changed();

private:
    template <typename Write> bool write(const QString& failurePrefix, Write&& body);
    void clear();

    SupplierRepository _repository;
    QList<Supplier> _suppliers;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
    bool _includeDeleted = false;
};
