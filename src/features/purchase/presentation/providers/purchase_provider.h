#pragma once

#include "core/models/purchase.h"
#include "features/purchase/data/purchase_repository.h"
#include "features/purchase/data/purchase_with_details.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct NewPurchase;

// The bills of the purchases screen and the recording of a bill for the entry form. Nothing here
// throws: a failure becomes the error text and the list stays as it was.
class PurchaseProvider : public QObject {
    Q_OBJECT

public:
    // Loads the list at once and joins the reload after a pull and on a business change.
    explicit PurchaseProvider(QObject* parent = nullptr);

    const QList<PurchaseWithDetails>& purchases() const { return _purchases; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    QString searchQuery() const { return _searchQuery; }
    QString statusFilter() const { return _statusFilter; }

    // These follow the listed bills, so the search and the status filter narrow them too.
    int pendingPurchasesCount() const;
    int completedPurchasesCount() const;
    double totalPurchasesAmount() const;

    void loadPurchases();
    // Reloads the list before it answers the recorded bill; none on failure (without a reload).
    std::optional<Purchase> addPurchase(const NewPurchase& input);
    // Both store the text as given and reload.
    void setSearchQuery(const QString& query);
    void setStatusFilter(const QString& status);

signals:
    void changed();

private:
    int countWithStatus(const QString& status) const;
    void clear();

    PurchaseRepository _repository;
    QList<PurchaseWithDetails> _purchases;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
    QString _statusFilter = QStringLiteral("all");
};
