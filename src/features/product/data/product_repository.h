#pragma once

#include "core/models/product.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SqlConditions;
struct NewProduct;
struct ProductEdit;

// The SQL of the product catalogue: products read with their live batches in one query, and the
// writes of products, each in one transaction with its outbox rows. Failures are thrown: SqlError
// as the database reports it, CatalogueError for a taken SKU.
class ProductRepository {
public:
    // Live products, newest change first, each with its live batches (primary ones first). A blank
    // category or search text narrows nothing; the search looks into name, SKU and HSN code.
    // Products of `held` (an earlier result the caller keeps) that are read back unchanged are
    // given as those copies, sharing their text and batch lists, so a reload does not hold the whole
    // catalogue twice while the earlier list is still kept.
    QList<Product> getAll(const std::optional<QString>& category, const QString& searchText,
                          const QList<Product>& held = {}) const;
    // At most `limit` live products whose name or SKU contains the search text, by name, each with
    // its live batches: the lookup of a product picker, which no screen's filter narrows.
    QList<Product> lookup(const QString& searchText, int limit) const;
    // The live products among `productIds`, each with its live batches, in the order of getAll.
    QList<Product> getByIds(const QStringList& productIds) const;
    // Writes the product and its first batch (which holds the opening stock; no stock movement).
    Product createProduct(const NewProduct& input) const;
    // Writes the product and the prices and rates of its primary batches.
    void updateProduct(const ProductEdit& edit) const;
    void deactivateProduct(const QString& productId) const;
    // "SKU-" and the clock's last six milliseconds digits, counted on while a product (deactivated
    // ones included) has that SKU.
    QString suggestSku() const;

private:
    // The products that match `conditions` (deleted_at is added), with their batches.
    static QList<Product> read(SqlConditions conditions, bool filtered, const QList<Product>& held = {});
};
