#pragma once

#include "core/models/customer.h"
#include "features/pos/data/pos_cart_item.h"

#include <QList>
#include <QString>

#include <optional>

// A bill parked for later: its lines and bill-level choices, but not the amount paid, which is
// entered again when the bill is resumed.
struct HeldSale {
    QList<PosCartItem> lines;
    std::optional<Customer> customer;
    QString paymentMethod;
    double discount = 0;
    // "Held #2": counted from the bills held at the moment it was parked.
    QString label;
};
