#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class CardListView;
class CategoryProvider;
class DataTable;
class ListPageFrame;
class ProductHeader;
class ProductProvider;
class ProductTableModel;
class SettingsProvider;

// The products screen ("/products"): the header, then the catalogue of ProductProvider as a table
// from 900 pixels of width and as expandable cards (with their batches) below, both on the
// provider's own product model. A row (or its edit action) opens the product form; "Add Batch" the
// batch form; deactivation asks first. The catalogue is reloaded after the first frame of each
// showing; the page follows the provider: loading, its error text, the empty view or the list.
class ProductListPage : public QWidget {
    Q_OBJECT
public:
    explicit ProductListPage(QWidget* parent = nullptr);

    ProductHeader* header() const { return _header; }
    ListPageFrame* frame() const { return _frame; }
    DataTable* table() const { return _table; }
    CardListView* cards() const { return _cards; }
    ProductTableModel* model() const;

    // Opens the product form for a new product (none) or for the listed product with this id.
    void showProductForm(const std::optional<QString>& id);
    void showBatchForm(const QString& id);
    void confirmDeactivate(const QString& id);

private:
    void follow();
    void onAction(const QString& key, const QString& id);

    ProductProvider& _products;
    CategoryProvider& _categories;
    SettingsProvider& _settings;
    ProductHeader* _header;
    ListPageFrame* _frame;
    DataTable* _table;
    CardListView* _cards;
};
