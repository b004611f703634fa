#pragma once

#include "core/database/row_map.h"
#include "core/models/customer.h"
#include "core/models/product.h"

#include <QList>
#include <QString>

#include <optional>

class SqlConnection;

// What a sale needs in the file: GST registrations (which only arrive from the cloud), customers
// through their store and products with one batch each through the catalogue.
class PosTestData {
public:
    struct ProductRecipe {
        QString name;
        double gstRate = 0;
        double cessRate = 0;
        QString taxCategory = QStringLiteral("TAXABLE");
        std::optional<QString> hsnCode;
        double sellingPrice = 0;
        double costPrice = 0;
        double stock = 10;
    };

    static SqlConnection& db();
    static QString addRegistration(const QString& stateCode, bool active = true);
    static Customer addCustomer(const QString& name, const std::optional<QString>& stateCode,
                                const std::optional<QString>& gstin = std::nullopt);
    // The product as the catalogue delivers it, with its one batch.
    static Product addProduct(const ProductRecipe& recipe);
    static double batchStock(const QString& batchId);
    static int count(const QString& table);
    // The outbox rows of the documents a sale writes, in the order they were recorded.
    static QList<RowMap> saleOutbox();
    // Every row of the table in insertion order, with the given columns.
    static QList<RowMap> rows(const QString& table, const QStringList& columns);
};
