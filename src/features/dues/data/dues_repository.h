#pragma once

#include "features/dues/data/customer_due_item.h"
#include "features/dues/data/dues_kpi_summary.h"
#include "features/dues/data/supplier_due_item.h"

#include <QList>
#include <QString>

#include <optional>

// Open dues live in the paid, due and status columns of the bills themselves; there is no table of
// payments. A bill is open while its due is above 0.001 and it is not soft-deleted.
class DuesRepository {
public:
    // Open sale invoices, newest first. A search (trimmed; blank means none) is a plain LIKE on the
    // invoice number, the name on the bill and the customer's name and phone.
    QList<CustomerDueItem> getCustomerDues(const QString& searchQuery) const;
    // The same for purchase bills and their suppliers.
    QList<SupplierDueItem> getSupplierDues(const QString& searchQuery) const;
    // Sums and counts of every open bill of both kinds; the search never narrows them.
    DuesKpiSummary getDuesKpiSummary() const;

    // Settles part or all of a sale's due in one transaction: the bill's paid, due and status, then
    // a debit to the cash or bank account and a credit to "Customer Accounts", each write followed by
    // its outbox row. Up to 0.01 over the due settles exactly the due. A refusal throws DuesError
    // before anything is written; a failed write throws SqlError and leaves the file as it was.
    void recordCustomerDuePayment(const QString& saleId, double amount, const QString& paymentMethod,
                                  const std::optional<QString>& note = std::nullopt) const;
    // The same for a purchase: a debit to "Accounts Payable" and a credit to the cash or bank account.
    void recordSupplierDuePayment(const QString& purchaseId, double amount, const QString& paymentMethod,
                                  const std::optional<QString>& note = std::nullopt) const;
};
