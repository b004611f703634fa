#include "features/product/presentation/providers/product_provider.h"

#include "core/database/contains_matcher.h"
#include "core/database/database_worker.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>
#include <utility>

namespace {
// What the search looks into: the name, the SKU and the HSN code.
std::array<QStringView, 3> searchTexts(const Product& product) {
    return {product.name, product.sku, product.hsnCode ? QStringView(*product.hsnCode) : QStringView()};
}
} // namespace

ProductProvider::ProductProvider(QObject* parent)
    : ListStateHolder(BusinessDataHub::ReloadOrder::Products, parent) {
    loadProducts();
}

void ProductProvider::setSelectedCategory(const std::optional<QString>& category) {
    _selectedCategory = category;
    applyFilter();
    emit changed();
}

void ProductProvider::searchChanged() {
    applyFilter();
    emit changed();
}

void ProductProvider::clearItems() {
    auto held = std::make_tuple(std::exchange(_loaded, {}), std::exchange(_searchIndex, {}),
                                std::exchange(_loadedRowOfId, {}), std::exchange(_products, {}));
    _tableModel.setProducts(_products);
    // Freed on the worker once the model lets go of them, as a load's lists before are.
    DatabaseWorker::instance().discard(std::move(held));
}

void ProductProvider::loadProducts() {
    runRead(
        QStringLiteral("Failed to load products: "), [held = _loaded] { return read(held); },
        [this](Loaded& loaded) {
            std::swap(_loaded, loaded.products);
            std::swap(_searchIndex, loaded.searchIndex);
            std::swap(_loadedRowOfId, loaded.rowOfId);
            // The list shown shares the one before: it goes with it.
            loaded.shown = std::exchange(_products, {});
            // The search and category chosen meanwhile apply to the new list.
            applyFilter();
            return std::optional<QString>();
        });
}

ProductProvider::Loaded ProductProvider::read(const QList<Product>& held) {
    Loaded loaded;
    // The list still held shares what is unchanged, so the reload holds one catalogue, not two.
    loaded.products = ProductRepository().getAll(std::nullopt, QString(), held);
    loaded.searchIndex.reserve(loaded.products.size(), loaded.products.size() * 24);
    for (const Product& product : std::as_const(loaded.products)) {
        // A stop of the read stops the index it builds too.
        DatabaseWorker::checkStop();
        loaded.searchIndex.append(searchTexts(product));
    }
    indexRows(loaded.products, loaded.rowOfId);
    return loaded;
}

void ProductProvider::applyFilter() {
    // The same rows as getAll(category, search): the exact trimmed category, and the search in the
    // name, SKU or HSN code.
    const QString category = _selectedCategory ? _selectedCategory->trimmed() : QString();
    const ContainsMatcher search(searchQuery());
    if (!isNarrowed()) {
        _products = _loaded;
    } else {
        QList<qsizetype> kept = _searchIndex.matching(search);
        if (!category.isEmpty())
            kept.removeIf([&](qsizetype i) { return _loaded.at(i).category != category; });
        // A search that every product matches ("p") shares the loaded list instead of copying it.
        if (kept.size() == _loaded.size()) {
            _products = _loaded;
        } else {
            QList<Product> narrowed;
            narrowed.reserve(kept.size());
            for (const qsizetype i : std::as_const(kept))
                narrowed.append(_loaded.at(i));
            _products = std::move(narrowed);
        }
    }
    _tableModel.setProducts(_products);
}

void ProductProvider::indexRows(const QList<Product>& products, QHash<QString, qsizetype>& rowOfId) {
    rowOfId.clear();
    rowOfId.reserve(products.size());
    for (qsizetype row = 0; row < products.size(); ++row)
        rowOfId.insert(products.at(row).id.value_or(QString()), row);
}

bool ProductProvider::isNarrowed() const {
    return (_selectedCategory && !_selectedCategory->trimmed().isEmpty()) ||
           !searchQuery().trimmed().isEmpty();
}

void ProductProvider::refreshProducts(const QStringList& productIds) {
    if (productIds.isEmpty())
        return;
    if (isReading()) {
        loadProducts();
        return;
    }
    runLoad(QStringLiteral("Failed to load products: "), [&] {
        QHash<QString, Product> fresh;
        for (const Product& product : _productRepository.getByIds(productIds))
            fresh.insert(product.id.value_or(QString()), product);
        const QSet<QString> asked(productIds.cbegin(), productIds.cend());

        // The loaded rows of the asked products, last first so removals keep the others' places.
        QList<qsizetype> loadedRows;
        for (const QString& id : asked)
            if (const auto row = _loadedRowOfId.constFind(id); row != _loadedRowOfId.constEnd())
                loadedRows.append(row.value());
        std::sort(loadedRows.begin(), loadedRows.end(), std::greater<>());
        bool gone = false;
        for (const qsizetype row : std::as_const(loadedRows)) {
            const auto product = fresh.constFind(_loaded.at(row).id.value_or(QString()));
            if (product != fresh.constEnd()) {
                _loaded[row] = product.value();
                _searchIndex.replace(row, searchTexts(product.value()));
            } else {
                _loaded.removeAt(row);
                _searchIndex.remove(row);
                gone = true;
            }
        }
        if (gone) {
            indexRows(_loaded, _loadedRowOfId);
            applyFilter();
            return;
        }
        // Rows stay where they are: a sale changes stock, not the order of the list.
        QList<int> rows;
        QList<Product> values;
        if (!isNarrowed()) {
            _products = _loaded;
            std::sort(loadedRows.begin(), loadedRows.end());
            for (const qsizetype row : std::as_const(loadedRows)) {
                rows.append(int(row));
                values.append(_loaded.at(row));
            }
        } else {
            // A narrowed list is short next to the catalogue, so it is looked through.
            for (qsizetype row = 0; row < _products.size(); ++row) {
                const QString id = _products.at(row).id.value_or(QString());
                const auto product = fresh.constFind(id);
                if (asked.contains(id) && product != fresh.constEnd()) {
                    _products[row] = product.value();
                    rows.append(int(row));
                    values.append(product.value());
                }
            }
        }
        _tableModel.updateRows(rows, values);
    });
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
