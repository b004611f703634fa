#pragma once

#include "features/inventory/data/inventory_movement_with_details.h"
#include "features/inventory/data/inventory_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct StockAdjustment;

// The stock movement log of the stock movements screen, with its search text, type filter and the
// figures of its summary cards. Nothing here throws: a failure becomes the error text.
class InventoryProvider : public QObject {
    Q_OBJECT

public:
    // Loads the log at once.
    explicit InventoryProvider(QObject* parent = nullptr);

    const QList<InventoryMovementWithDetails>& movements() const { return _movements; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    QString searchQuery() const { return _searchQuery; }
    // "all", "purchase", "sale" or "adjustment".
    QString typeFilter() const { return _typeFilter; }

    // A failed load keeps the previous list.
    void loadMovements();
    // Both store the value as given and reload.
    void setSearchQuery(const QString& query);
    void setTypeFilter(const QString& filter);
    // Writes the adjustment and reloads the log; on a refusal or failure, false with the error text.
    bool submitAdjustment(const StockAdjustment& adjustment);

    // Over the listed movements: inward counts direction "in" and purchases and sales returns (damaged
    // returns too), outward counts direction "out" and sales.
    double totalInwardQty() const;
    double totalOutwardQty() const;
    int totalAdjustmentsCount() const;

signals:
    void changed();

private:
    void clear();

    InventoryRepository _repository;
    QList<InventoryMovementWithDetails> _movements;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
    QString _typeFilter = QStringLiteral("all");
};
