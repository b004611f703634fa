#pragma once

#include "core/models/purchase.h"
#include "core/providers/list_state_holder.h"
#include "features/purchase/data/purchase_repository.h"
#include "features/purchase/data/purchase_with_details.h"
#include "features/purchase/presentation/models/purchase_table_model.h"

#include <QList>
#include <QString>

#include <optional>

struct NewPurchase;

// The bills of the purchases screen and the recording of a bill for the entry form. Nothing here
// throws: a failure becomes the error text and the list stays as it was.
class PurchaseProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads the list at once and joins the reload after a pull and on a business change.
    explicit PurchaseProvider(QObject* parent = nullptr);

    const QList<PurchaseWithDetails>& purchases() const { return _purchases; }
    QString statusFilter() const { return _statusFilter; }
    // purchases() as rows for the views; set after every load.
    PurchaseTableModel* tableModel() { return &_tableModel; }

    // These follow the listed bills, so the search and the status filter narrow them too.
    int pendingPurchasesCount() const;
    int completedPurchasesCount() const;
    double totalPurchasesAmount() const;

    void loadPurchases();
    // Reloads the list before it answers the recorded bill; none on failure (without a reload).
    std::optional<Purchase> addPurchase(const NewPurchase& input);
    // Stores the text as given and reloads.
    void setStatusFilter(const QString& status);

private:
    void reload() override { loadPurchases(); }
    void clearItems() override;
    int countWithStatus(const QString& status) const;

    PurchaseRepository _repository;
    QList<PurchaseWithDetails> _purchases;
    QString _statusFilter = QStringLiteral("all");
    PurchaseTableModel _tableModel;
};
