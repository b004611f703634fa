#include "features/product/presentation/providers/product_provider.h"

ProductProvider::ProductProvider(QObject* parent)
    : ListStateHolder(BusinessDataHub::ReloadOrder::Products, parent) {
    loadProducts();
}

void ProductProvider::setSelectedCategory(const std::optional<QString>& category) {
    _selectedCategory = category;
    loadProducts();
}

void ProductProvider::loadProducts() {
    runLoad(QStringLiteral("Failed to load products: "),
            [this] { _products = _productRepository.getAll(_selectedCategory, searchQuery()); });
}

std::optional<Product> ProductProvider::addProduct(const NewProduct& input) {
    std::optional<Product> created;
    runWrite(QStringLiteral("Failed to create product: "),
             [&] { created = _productRepository.createProduct(input); });
    return created;
}

bool ProductProvider::updateProduct(const ProductEdit& edit) {
    return runWrite(QStringLiteral("Failed to update product: "),
                    [&] { _productRepository.updateProduct(edit); });
}

bool ProductProvider::deactivateProduct(const QString& productId) {
    return runWrite(QStringLiteral("Failed to deactivate product: "),
                    [&] { _productRepository.deactivateProduct(productId); });
}

bool ProductProvider::addBatch(const NewBatch& input) {
    return runWrite(QStringLiteral("Failed to add batch: "), [&] { _batchRepository.addBatch(input); });
}
