#pragma once

#include "core/models/sale.h"
#include "features/pos/data/pos_cart_item.h"

#include <QList>
#include <QString>

#include <optional>

// Sales made through the real checkout, so tests of what reads sales (returns, reports, dues) work on
// exactly the rows the till writes. The products and customers must already be in the file.
class SaleFixture {
public:
    struct Bill {
        QList<PosCartItem> lines;
        std::optional<QString> customerId;
        QString paymentMethod = QStringLiteral("cash");
        // Invoice discount as an amount of money.
        double discount = 0;
        // Paid now; none pays the whole total. Ignored for "credit".
        std::optional<double> paidAmount;
        QString currencyCode = QStringLiteral("INR");
        QString currencySymbol = QStringLiteral("₹");
    };

    // Writes the bill at the clock's current time and answers the sale as written.
    static Sale make(const Bill& bill);
    static Sale cashSale(const QList<PosCartItem>& lines);
    static Sale creditSale(const QList<PosCartItem>& lines, const QString& customerId);
};
