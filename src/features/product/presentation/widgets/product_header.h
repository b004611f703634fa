#pragma once

#include <QWidget>

class CategoryProvider;
class FormDropdownField;
class ProductProvider;
class QGridLayout;
class QPushButton;
class SearchField;

// The head of the products screen: the search (shared with the POS catalogue), the category filter
// over every live category, and "Add Product". On one line from 750 pixels of its own width; below
// that the search stands on a line of its own.
class ProductHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int oneLineWidth = 750;

    ProductHeader(ProductProvider& products, CategoryProvider& categories, QWidget* parent = nullptr);

    SearchField* searchField() const { return _search; }
    FormDropdownField* categoryFilter() const { return _filter; }
    QPushButton* addButton() const { return _add; }
    bool isOneLine() const { return _oneLine; }

signals:
    void addRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool oneLine);
    void showCategories();

    ProductProvider& _products;
    CategoryProvider& _categories;
    QGridLayout* _grid;
    SearchField* _search;
    FormDropdownField* _filter;
    QPushButton* _add;
    bool _oneLine = false;
    bool _arranged = false;
};
