#pragma once

#include "features/dues/data/customer_due_item.h"
#include "features/dues/data/dues_kpi_summary.h"
#include "features/dues/data/dues_repository.h"
#include "features/dues/data/supplier_due_item.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The open dues and their figures for the dues screen, and the settlement of one due. Only its own
// screen and a settlement reload it: new bills and pulls show up at its next load. Nothing here
// throws: a failure becomes the error text and the lists stay as they were.
class DuesProvider : public QObject {
    Q_OBJECT

public:
    // Loads at once; drops its lists when the business changes.
    explicit DuesProvider(QObject* parent = nullptr);

    const QList<CustomerDueItem>& customerDues() const { return _customerDues; }
    const QList<SupplierDueItem>& supplierDues() const { return _supplierDues; }
    const DuesKpiSummary& kpiSummary() const { return _kpiSummary; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    QString searchQuery() const { return _searchQuery; }

    void loadDues();
    // Stores the text as typed and reloads.
    void setSearchQuery(const QString& query);
    // True when the due was settled (then the lists are reloaded, even if that reload fails); false
    // with the reason in error() otherwise, without a reload.
    bool collectCustomerPayment(const QString& saleId, double amount, const QString& paymentMethod,
                                const std::optional<QString>& note = std::nullopt);
    bool paySupplierDue(const QString& purchaseId, double amount, const QString& paymentMethod,
                        const std::optional<QString>& note = std::nullopt);

signals:
    void changed();

private:
    template <typename Settle> bool settle(const QString& failurePrefix, Settle&& body);
    void clear();

    DuesRepository _repository;
    QList<CustomerDueItem> _customerDues;
    QList<SupplierDueItem> _supplierDues;
    DuesKpiSummary _kpiSummary;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
};
