#pragma once

#include "bench_file.h"
#include "features/pos/data/pos_cart_item.h"

#include <QList>
#include <QString>

// A business file the size of a busy shop's: 50,000 products with one batch each, 100,000 earlier
// sales with a line, a GST document and a stock movement each, and 300,000 ledger lines, written once
// per run with plain inserts in one transaction, and a 10-line bill of its products.
struct BusyShop {
    static constexpr int products = 50000;
    static constexpr int earlierSales = 100000;
    static constexpr int billLines = 10;
    static constexpr int ledgerLines = 300000;

    static QString productId(int i);
    static QString batchId(int i);
    // Made on the first call; each call makes the shop's file the program's open one.
    static BusyShop& instance();

    BenchFile file;
    QList<PosCartItem> bill;
    QString customerId = QStringLiteral("C00000001");

private:
    BusyShop();
};
