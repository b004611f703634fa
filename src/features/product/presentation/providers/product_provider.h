#pragma once

#include "core/models/product.h"
#include "features/product/data/batch_repository.h"
#include "features/product/data/product_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct NewBatch;
struct NewProduct;
struct ProductEdit;

// The one product list of the program, shared by the products screen and the POS catalogue, with
// its search text and category filter. The writes never throw: a failure becomes the error text.
class ProductProvider : public QObject {
    Q_OBJECT

public:
    // Loads the catalogue at once.
    explicit ProductProvider(QObject* parent = nullptr);

    const QList<Product>& products() const { return _products; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString>& error() const { return _error; }
    QString searchQuery() const { return _searchQuery; }
    const std::optional<QString>& selectedCategory() const { return _selectedCategory; }

    // Both store the value as given (the repository trims it) and reload.
    void setSearchQuery(const QString& query);
    void setSelectedCategory(const std::optional<QString>& category);

    // A failed load keeps the previous list.
    void loadProducts();
    // Each write reloads the list on success; on failure the list stays as it was.
    bool addProduct(const NewProduct& input);
    bool updateProduct(const ProductEdit& edit);
    bool deactivateProduct(const QString& productId);
    bool addBatch(const NewBatch& input);

signals:
    void changed();

private:
    template <typename Write> bool write(const char* failurePrefix, Write&& body);
    void clear();

    ProductRepository _productRepository;
    BatchRepository _batchRepository;
    QList<Product> _products;
    bool _isLoading = false;
    std::optional<QString> _error;
    QString _searchQuery;
    std::optional<QString> _selectedCategory;
};
