#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// One invoice as the sales history lists it: what its row and card show, what the search looks into
// and what the figures add up. A year of invoices is held this way; the whole record and its lines are
// read when an invoice is opened.
struct ListedSale {
    QString id;
    QString invoiceNumber;
    QString saleDate;
    QString paymentMethod;
    std::optional<QString> currencySymbol;
    std::optional<QString> customerNameSnapshot;
    // The customer's name as the invoice shows it.
    QString customerName;
    // The customer's name as the customers list holds it now ("" without a customer), which the
    // search looks into besides the name stored with the sale.
    QString currentCustomerName;
    double taxableAmount = 0;
    double cgstAmount = 0;
    double sgstAmount = 0;
    double igstAmount = 0;
    double cessAmount = 0;
    double roundOff = 0;
    double totalAmount = 0;
    double taxAmount = 0;
    double dueAmount = 0;
    // Its live lines whose product still exists.
    int itemCount = 0;
};

Q_DECLARE_METATYPE(ListedSale)
