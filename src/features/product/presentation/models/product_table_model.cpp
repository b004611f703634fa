/*
 * Turns each product into what the list views show: cell text, a sort value and a tone per column.
 * The text is built fresh from the product on each call, so a new currency symbol needs a repaint
 * and no new rows. Where text would order wrongly, the sort value is the number behind it. The
 * data override answers the out-of-stock role and the centred columns itself and leaves the other
 * roles to the base model.
 */
#include "features/product/presentation/models/product_table_model.h"

#include "core/utils/number_format.h"

#include <cmath>

namespace {
// Headings are placed by enum value, so the order of these lines does not matter. A column added
// to the enum without a line here keeps an empty heading.
QList<TableModelBase::Column> productColumns() {
    QList<TableModelBase::Column> columns(ProductTableModel::ColumnCount);
    columns[ProductTableModel::NameColumn] = {QStringLiteral("Product Name")};
    columns[ProductTableModel::SkuColumn] = {QStringLiteral("SKU")};
    columns[ProductTableModel::CategoryColumn] = {QStringLiteral("Category")};
    columns[ProductTableModel::HsnColumn] = {QStringLiteral("HSN")};
    columns[ProductTableModel::GstRateColumn] = {QStringLiteral("GST Rate"), true};
    columns[ProductTableModel::SaleBatchColumn] = {QStringLiteral("Batch")};
    columns[ProductTableModel::StockColumn] = {QStringLiteral("Stock"), true};
    columns[ProductTableModel::SalePriceColumn] = {QStringLiteral("Price"), true};
    columns[ProductTableModel::PriceColumn] = {QStringLiteral("Price"), true};
    columns[ProductTableModel::BatchCountColumn] = {QStringLiteral("Batches")};
    columns[ProductTableModel::ActionsColumn] = {QStringLiteral("Actions")};
    columns[ProductTableModel::ProductSkuColumn] = {QStringLiteral("Product / SKU")};
    columns[ProductTableModel::SaleActionColumn] = {QStringLiteral("Action")};
    columns[ProductTableModel::CardTagsColumn] = {QStringLiteral("Labels")};
    columns[ProductTableModel::CardSummaryColumn] = {QStringLiteral("SKU")};
    columns[ProductTableModel::CardPriceColumn] = {QStringLiteral("Price"), true};
    columns[ProductTableModel::CardCostColumn] = {QStringLiteral("Cost"), true};
    columns[ProductTableModel::CardInitialColumn] = {QStringLiteral("Initial")};
    return columns;
}
} // namespace

// Rows are keyed by product id; a product without one gets the empty string as its key.
ProductTableModel::ProductTableModel(QObject* parent)
    : RowTableModel<Product>(
          productColumns(), [](const Product& product) { return product.id.value_or(QString()); }, parent) {}

void ProductTableModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _currencySymbol)
        return;
    _currencySymbol = symbol;
    // Without rows the last index would ask for row -1, so the signal is skipped. It spans the
    // full width because prices sit in several columns that are not next to each other.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::DisplayRole});
}

QString ProductTableModel::taxText(const Product& product) {
    if (product.taxCategory != TaxCategory::taxable)
        return product.taxCategory.kindLabel();
    // A rate equal to its floor is written without decimals: 18.0 gives "18%". 0.25 has the floor
    // 0, so it takes the other branch and keeps its decimals.
    const bool whole = product.gstRate == std::floor(product.gstRate);
    return (whole ? NumberFormat::fixed(product.gstRate, 0) : NumberFormat::decimal(product.gstRate)) +
           QLatin1Char('%');
}

QString ProductTableModel::taxTag(const Product& product) {
    const QString text = taxText(product);
    return product.taxCategory == TaxCategory::taxable ? QStringLiteral("GST ") + text : text;
}

QString ProductTableModel::price(double value) const {
    return _currencySymbol + QLatin1Char(' ') + NumberFormat::money(value);
}

QVariant ProductTableModel::display(const Product& product, int column) const {
    switch (column) {
    case NameColumn:
    case ProductSkuColumn:
        return product.name;
    case SkuColumn:
        return product.sku;
    case CategoryColumn:
        return product.category.value_or(QStringLiteral("General"));
    case HsnColumn:
        // A missing code and an empty one both show the dash.
        return product.hsnCode && !product.hsnCode->isEmpty() ? *product.hsnCode : QStringLiteral("-");
    case GstRateColumn:
        return taxText(product);
    case SaleBatchColumn: {
        const auto batch = product.saleBatch();
        return batch ? batch->batchNumber : QStringLiteral("-");
    }
    case StockColumn:
        // Shown without decimals; sorting compares the full total from sortValue.
        return NumberFormat::fixed(product.totalStock(), 0);
    case SalePriceColumn: {
        const auto batch = product.saleBatch();
        // Without a batch this column shows a price of 0, unlike the card price, which stays
        // blank.
        return price(batch ? batch->sellingPrice : 0);
    }
    case PriceColumn: {
        const auto batch = product.primaryBatch();
        return price(batch ? batch->sellingPrice : 0);
    }
    case BatchCountColumn:
        return QString::number(product.batches.size());
    case CardTagsColumn: {
        // Category and HSN are left out when missing, while the tax label is added in every case,
        // so the line is not empty. Example: "Snacks  ·  HSN: 1905  ·  GST 5%".
        QStringList tags;
        if (product.category && !product.category->trimmed().isEmpty())
            tags << *product.category;
        if (product.hsnCode && !product.hsnCode->isEmpty())
            tags << QStringLiteral("HSN: ") + *product.hsnCode;
        tags << taxTag(product);
        return tags.join(QStringLiteral("  ·  "));
    }
    case CardInitialColumn: {
        // Trimmed first, so a name that starts with a space still gives its first visible letter.
        const QString name = product.name.trimmed();
        return name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper();
    }
    case CardSummaryColumn:
        return product.sku + QStringLiteral(" | Unit: ") +
               (product.unit ? *product.unit : QStringLiteral("pcs")) + QStringLiteral(" | Total Stock: ") +
               NumberFormat::decimal(product.totalStock());
    case CardPriceColumn:
    case CardCostColumn: {
        const auto batch = product.primaryBatch();
        if (!batch)
            return QString();
        return column == CardPriceColumn ? price(batch->sellingPrice)
                                         : QStringLiteral("Cost: ") + price(batch->costPrice);
    }
    case SaleActionColumn:
        // No batch and one batch both read "+ Add", as there is nothing to choose between; three
        // batches read "Batches (3)".
        return product.batches.size() < 2 ? QStringLiteral("+ Add")
                                          : QStringLiteral("Batches (%1)").arg(product.batches.size());
    default:
        return QString();
    }
}

// Numbers are handed over for these columns because as text "18%" would come before "5%". A
// product without a batch sorts as price 0, and the remaining columns sort by their shown text.
QVariant ProductTableModel::sortValue(const Product& product, int column) const {
    switch (column) {
    case GstRateColumn:
        return product.gstRate;
    case StockColumn:
        return product.totalStock();
    case SalePriceColumn: {
        const auto batch = product.saleBatch();
        return batch ? batch->sellingPrice : 0.0;
    }
    case PriceColumn: {
        const auto batch = product.primaryBatch();
        return batch ? batch->sellingPrice : 0.0;
    }
    case BatchCountColumn:
        return int(product.batches.size());
    default:
        return display(product, column);
    }
}

CellTone ProductTableModel::tone(const Product& product, int column) const {
    if (column == StockColumn)
        return product.totalStock() > 0 ? CellTone::success : CellTone::error;
    if (column == SkuColumn || column == CardCostColumn)
        return CellTone::muted;
    if (column == CardPriceColumn)
        return CellTone::primary;
    return CellTone::plain;
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const {
    // An index kept from a longer list can point past the end, so the row is checked before rowAt
    // reads it.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Looks at the row alone, so each of its cells gives the same answer. A negative total counts
    // as out of stock too, in line with the error tone of the stock column.
    if (role == OutOfStockRole)
        return rowAt(index.row()).totalStock() <= 0;
    if (role == Qt::TextAlignmentRole &&
        (index.column() == BatchCountColumn || index.column() == ActionsColumn ||
         index.column() == SaleActionColumn))
        return QVariant::fromValue(Qt::AlignCenter);
    return RowTableModel<Product>::data(index, role);
}
