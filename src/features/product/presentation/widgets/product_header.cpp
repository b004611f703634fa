/*
 * Builds the search field, category filter and add button, and keeps the filter in step with the
 * shared product provider. A choice in the filter goes to the provider, and the provider's change
 * signal brings back a category set elsewhere. The category provider's signal rebuilds the
 * choices. Resizing only moves the same three widgets between two grid arrangements, so their
 * contents survive it.
 */
#include "features/product/presentation/widgets/product_header.h"

#include "core/widgets/app_icons.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/search_field.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/product/presentation/providers/product_provider.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QResizeEvent>

ProductHeader::ProductHeader(ProductProvider& products, CategoryProvider& categories, QWidget* parent)
    : QWidget(parent), _products(products), _categories(categories), _grid(new QGridLayout(this)),
      _search(new SearchField(QStringLiteral("Search products by name or SKU..."))),
      _filter(new FormDropdownField(QStringLiteral("Filter Category"))),
      _add(new QPushButton(QStringLiteral("Add Product"))) {
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setHorizontalSpacing(12);
    _grid->setVerticalSpacing(12);
    // The field shows the text the list is narrowed by: a visit starts with the whole catalogue.
    _search->bind(products, SearchField::OnShow::resetHolderQuery);
    _add->setObjectName(QStringLiteral("product_add"));
    _add->setIcon(AppIcons::icon(QStringLiteral("add"), Qt::white, 18));
    connect(_add, &QPushButton::clicked, this, &ProductHeader::addRequested);
    connect(_filter, &FormDropdownField::valueChosen, this, [this](const QVariant& value) {
        // The "All Categories" choice carries a null value, which becomes no category at all
        // rather than an empty name.
        _products.setSelectedCategory(value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    connect(&_categories, &CategoryProvider::choicesChanged, this, &ProductHeader::showCategories);
    // A keystroke changes the provider too: only a changed filter is shown again.
    connect(&_products, &ListStateHolder::changed, this, [this] {
        const std::optional<QString>& selected = _products.selectedCategory();
        const QVariant value = selected ? QVariant(*selected) : QVariant();
        // Comparing first keeps the filter from being set again on changes that have nothing to do
        // with it, such as a new search text.
        if (_filter->currentValue() != value)
            _filter->setCurrentValue(value);
    });
    showCategories();
    arrange(false);
}

void ProductHeader::showCategories() {
    QList<FormDropdownField::Choice> choices{{QStringLiteral("All Categories"), QVariant()}};
    // A category's name serves as both label and value, so the provider filters by name and not by
    // id.
    for (const Category& category : _categories.choices())
        choices.append({category.name, category.name});
    const std::optional<QString>& selected = _products.selectedCategory();
    // The selection is handed over with the new choices, so rebuilding the list does not drop the
    // category the provider is narrowed by.
    _filter->setChoices(choices, selected ? QVariant(*selected) : QVariant());
}

void ProductHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool oneLine = event->size().width() >= oneLineWidth;
    // Resize events come in streams while a window is dragged; the grid is rebuilt only when the
    // width crosses the limit.
    if (!_arranged || oneLine != _oneLine)
        arrange(oneLine);
}

void ProductHeader::arrange(bool oneLine) {
    _arranged = true;
    _oneLine = oneLine;
    // Taking a widget out of the layout neither hides nor deletes it; it stays a child of this
    // header and is placed again below.
    for (QWidget* widget :
         {static_cast<QWidget*>(_search), static_cast<QWidget*>(_filter), static_cast<QWidget*>(_add)})
        _grid->removeWidget(widget);
    // Stretch belongs to the grid's columns and outlives the widgets: without this reset the
    // filter's column would still stretch after a change from one line to two.
    for (int column = 0; column < 3; ++column)
        _grid->setColumnStretch(column, 0);
    if (oneLine) {
        _search->setPlaceholderText(QStringLiteral("Search products by name or SKU..."));
        _filter->setLabel(QStringLiteral("Filter Category"));
        _grid->addWidget(_search, 0, 0, Qt::AlignBottom);
        _grid->addWidget(_filter, 0, 1);
        _grid->addWidget(_add, 0, 2, Qt::AlignBottom);
        _grid->setColumnStretch(0, 2);
        _grid->setColumnStretch(1, 1);
    } else {
        _search->setPlaceholderText(QStringLiteral("Search products or SKU..."));
        _filter->setLabel(QStringLiteral("Category"));
        _grid->addWidget(_search, 0, 0, 1, 2);
        _grid->addWidget(_filter, 1, 0);
        _grid->addWidget(_add, 1, 1, Qt::AlignBottom);
        _grid->setColumnStretch(0, 1);
    }
}
