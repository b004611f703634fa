#include "features/product/presentation/providers/product_provider.h"

#include "core/providers/business_data_hub.h"

#include <exception>

ProductProvider::ProductProvider(QObject* parent) : QObject(parent) {
    BusinessDataHub::instance().registerHolder(
        BusinessDataHub::ReloadOrder::Products, this, [this] { loadProducts(); }, [this] { clear(); });
    loadProducts();
}

void ProductProvider::setSearchQuery(const QString& query) {
    _searchQuery = query;
    loadProducts();
}

void ProductProvider::setSelectedCategory(const std::optional<QString>& category) {
    _selectedCategory = category;
    loadProducts();
}

void ProductProvider::loadProducts() {
    _isLoading = true;
    _error.reset();
    emit changed();
    try {
        _products = _productRepository.getAll(_selectedCategory, _searchQuery);
    } catch (const std::exception& e) {
        _error = QStringLiteral("Failed to load products: ") + QString::fromUtf8(e.what());
    }
    _isLoading = false;
    emit changed();
}

template <typename Write> bool ProductProvider::write(const char* failurePrefix, Write&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        _error = QString::fromUtf8(failurePrefix) + QString::fromUtf8(e.what());
        emit changed();
        return false;
    }
    loadProducts();
    return true;
}

bool ProductProvider::addProduct(const NewProduct& input) {
    return write("Failed to create product: ", [&] { _productRepository.createProduct(input); });
}

bool ProductProvider::updateProduct(const ProductEdit& edit) {
    return write("Failed to update product: ", [&] { _productRepository.updateProduct(edit); });
}

bool ProductProvider::deactivateProduct(const QString& productId) {
    return write("Failed to deactivate product: ", [&] { _productRepository.deactivateProduct(productId); });
}

bool ProductProvider::addBatch(const NewBatch& input) {
    return write("Failed to add batch: ", [&] { _batchRepository.addBatch(input); });
}

// Another business's products must never show, so the list goes before the new file is read.
void ProductProvider::clear() {
    _products.clear();
    _error.reset();
    emit changed();
}
