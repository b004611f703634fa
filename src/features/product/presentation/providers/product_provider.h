#pragma once

#include "core/models/product.h"
#include "core/providers/list_state_holder.h"
#include "features/product/data/batch_repository.h"
#include "features/product/data/product_repository.h"

#include <QList>
#include <QString>

#include <optional>

struct NewBatch;
struct NewProduct;
struct ProductEdit;

// The one product list of the program, shared by the products screen and the POS catalogue, with
// its search text and category filter. The writes never throw: a failure becomes the error text.
class ProductProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads the catalogue at once.
    explicit ProductProvider(QObject* parent = nullptr);

    const QList<Product>& products() const { return _products; }
    const std::optional<QString>& selectedCategory() const { return _selectedCategory; }

    // Stores the value as given (the repository trims it, as it does the search text) and reloads.
    void setSelectedCategory(const std::optional<QString>& category);

    // A failed load keeps the previous list.
    void loadProducts();
    // Each write reloads the list on success; on failure the list stays as it was.
    // The product as written (with its first batch), for a form that goes on with it; none on failure.
    std::optional<Product> addProduct(const NewProduct& input);
    bool updateProduct(const ProductEdit& edit);
    bool deactivateProduct(const QString& productId);
    bool addBatch(const NewBatch& input);
    // "SKU-" and six digits of the clock that no product (deactivated ones included) uses yet.
    QString suggestSku() const { return _productRepository.suggestSku(); }

private:
    void reload() override { loadProducts(); }
    void clearItems() override { _products.clear(); }

    ProductRepository _productRepository;
    BatchRepository _batchRepository;
    QList<Product> _products;
    std::optional<QString> _selectedCategory;
};
