#pragma once

#include "core/database/contains_index.h"
#include "core/models/product.h"
#include "core/providers/list_state_holder.h"
#include "features/product/data/batch_repository.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/models/product_table_model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct NewBatch;
struct NewProduct;
struct ProductEdit;

// The one product list of the program, shared by the products screen and the POS catalogue, with
// its search text and category filter. The writes never throw: a failure becomes the error text.
// A load reads every live product once, on the database worker; the search and the category then
// narrow that list in memory with the catalogue query's own rules (ProductRepository::getAll), so a
// keystroke costs no query.
class ProductProvider : public ListStateHolder {
    Q_OBJECT

public:
    // Loads the catalogue at once.
    explicit ProductProvider(QObject* parent = nullptr);

    // The live products that the search text and the category let through, newest change first.
    const QList<Product>& products() const { return _products; }
    const std::optional<QString>& selectedCategory() const { return _selectedCategory; }
    // Whether the shop has any live product, whatever the search and the category let through.
    bool hasAnyProduct() const { return !_loaded.isEmpty(); }
    // products() as rows for the views; kept current by every load, filter and refresh.
    ProductTableModel* tableModel() { return &_tableModel; }

    // Stores the value as given (trimmed when it is applied, as the search text is) and narrows.
    void setSelectedCategory(const std::optional<QString>& category);

    // A failed load keeps the previous list.
    void loadProducts();
    // Reads these products again (a sale changed their batches' stock) and updates their rows in
    // place; one no longer live leaves the list. A failure is kept as the error text, like a load's.
    // While a load runs, which may have read the file before the change, it starts a new one instead.
    void refreshProducts(const QStringList& productIds);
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
    void clearItems() override;
    void searchChanged() override;
    // Narrows the loaded list into products() and resets the model.
    void applyFilter();
    bool isNarrowed() const;
    // What a load reads on the worker: the products with their search texts and rows by id; once
    // taken, what the provider held before.
    struct Loaded {
        QList<Product> products;
        ContainsIndex searchIndex;
        QHash<QString, qsizetype> rowOfId;
        QList<Product> shown;
    };
    static Loaded read(const QList<Product>& held);
    static void indexRows(const QList<Product>& products, QHash<QString, qsizetype>& rowOfId);

    ProductRepository _productRepository;
    BatchRepository _batchRepository;
    // Every live product as last loaded.
    QList<Product> _loaded;
    // The name, SKU and HSN code of each loaded product, row for row.
    ContainsIndex _searchIndex;
    // Id -> row of _loaded, so a sale's refresh finds its few products without reading them all.
    QHash<QString, qsizetype> _loadedRowOfId;
    QList<Product> _products;
    std::optional<QString> _selectedCategory;
    ProductTableModel _tableModel;
};
