#pragma once

#include "core/providers/list_state_holder.h"
#include "features/dues/data/customer_due_item.h"
#include "features/dues/data/dues_kpi_summary.h"
#include "features/dues/data/dues_repository.h"
#include "features/dues/data/supplier_due_item.h"
#include "features/dues/presentation/models/dues_table_model.h"

#include <QList>
#include <QString>

#include <optional>

// The open dues and their figures for the dues screen, read on the database worker, and the settlement
// of one due. Reloaded each time its screen is shown, by a settlement, after a pull, and after a sale or
// purchase bill written while its screen is shown (BusinessDataHub::announceBillWritten). Nothing here
// throws: a failure becomes the error text and the lists stay as they were.
class DuesProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads at once; drops its lists when the business changes.
    explicit DuesProvider(QObject* parent = nullptr);

    const QList<CustomerDueItem>& customerDues() const { return _customerDues; }
    const QList<SupplierDueItem>& supplierDues() const { return _supplierDues; }
    const DuesKpiSummary& kpiSummary() const { return _kpiSummary; }
    // The two lists as item models, reset after every load that replaced them.
    DuesTableModel* customerModel() { return &_customerModel; }
    DuesTableModel* supplierModel() { return &_supplierModel; }

    void loadDues();
    // True when the due was settled (then the lists are reloaded, even if that reload fails); false
    // with the reason in error() otherwise, without a reload.
    bool collectCustomerPayment(const QString& saleId, double amount, const QString& paymentMethod,
                                const std::optional<QString>& note = std::nullopt);
    bool paySupplierDue(const QString& purchaseId, double amount, const QString& paymentMethod,
                        const std::optional<QString>& note = std::nullopt);

private:
    struct Loaded {
        QList<CustomerDueItem> customers;
        QList<SupplierDueItem> suppliers;
        DuesKpiSummary figures;
    };

    void reload() override { loadDues(); }
    void clearItems() override;

    DuesRepository _repository;
    QList<CustomerDueItem> _customerDues;
    QList<SupplierDueItem> _supplierDues;
    DuesKpiSummary _kpiSummary;
    DuesTableModel _customerModel{DuesTableModel::Side::customer};
    DuesTableModel _supplierModel{DuesTableModel::Side::supplier};
};
