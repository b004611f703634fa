#pragma once

#include "core/providers/list_state_holder.h"
#include "features/inventory/data/inventory_movement_with_details.h"
#include "features/inventory/data/inventory_repository.h"
#include "features/inventory/presentation/models/inventory_movement_table_model.h"

#include <QList>
#include <QString>

#include <optional>

struct StockAdjustment;

// The stock movement log of the stock movements screen, with its search text, type filter and the
// figures of its summary cards. The log is read on the database worker. Nothing here throws: a failure
// becomes the error text.
class InventoryProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads the log at once.
    explicit InventoryProvider(QObject* parent = nullptr);

    const QList<InventoryMovementWithDetails>& movements() const { return _movements; }
    // The listed movements as the screen's table and cards show them; reset by every load.
    InventoryMovementTableModel* movementModel() { return &_model; }
    // "all", "purchase", "sale" or "adjustment".
    QString typeFilter() const { return _typeFilter; }

    // A failed load keeps the previous list.
    void loadMovements();
    // Stores the value as given and reloads.
    void setTypeFilter(const QString& filter);
    // Writes the adjustment and reloads the log; on a refusal or failure, false with the error text.
    bool submitAdjustment(const StockAdjustment& adjustment);

    // Over the listed movements: inward counts direction "in" and purchases and sales returns (damaged
    // returns too), outward counts direction "out" and sales.
    double totalInwardQty() const;
    double totalOutwardQty() const;
    int totalAdjustmentsCount() const;

private:
    void reload() override { loadMovements(); }
    void clearItems() override;

    InventoryRepository _repository;
    QList<InventoryMovementWithDetails> _movements;
    InventoryMovementTableModel _model;
    QString _typeFilter = QStringLiteral("all");
};
