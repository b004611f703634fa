#include "features/inventory/presentation/dialogs/stock_adjustment_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/utils/number_input.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/responsive_breakpoints.h"
#include "core/widgets/segmented_toggle.h"
#include "features/inventory/data/stock_adjustment.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kGreen(0xFF16A34A);
const QColor kRed(0xFFDC2626);
const QString kIn = QStringLiteral("in");
const QString kOut = QStringLiteral("out");
constexpr int kLookupLimit = 20;

// The picker's listing of one product.
PickerField::Choice choiceOf(const Product& product) {
    return {product.id.value_or(QString()),
            product.name + QStringLiteral(" (SKU: ") + product.sku + QLatin1Char(')'), QString()};
}
} // namespace

StockAdjustmentDialog::Parts StockAdjustmentDialog::makeParts(StockAdjustmentDialog* self) {
    Parts parts{};
    // Called only once the dialog stands, when the user types.
    auto* picker =
        new PickerField([self](const QString& text, int limit) { return self->listProducts(text, limit); });
    parts.form = new QWidget;
    auto* column = FormDialog::formColumn(parts.form, 16);

    parts.picker = picker;
    picker->setPlaceholderText(QStringLiteral("Type a product name or SKU"));
    parts.productBox = new FormTextField(QStringLiteral("Select Product *"), QStringLiteral("inventory_2"),
                                         picker, parts.form);
    column->addWidget(parts.productBox);

    parts.batch = new FormDropdownField(QStringLiteral("Select Batch *"), parts.form);
    parts.batch->hide();
    column->addWidget(parts.batch);

    auto* directionLabel = new QLabel(QStringLiteral("Adjustment Direction *"), parts.form);
    QFont bold = directionLabel->font();
    bold.setWeight(QFont::Bold);
    directionLabel->setFont(bold);
    column->addWidget(directionLabel);
    parts.direction = new SegmentedToggle(
        {QStringLiteral("Inward (+ Stock)"), QStringLiteral("Outward (- Stock)")}, parts.form);
    parts.direction->button(0)->setIcon(AppIcons::icon(QStringLiteral("arrow_downward"), kGreen, 18));
    parts.direction->button(1)->setIcon(AppIcons::icon(QStringLiteral("arrow_upward"), kRed, 18));
    parts.direction->setCurrentIndex(0);
    column->addWidget(parts.direction);

    parts.quantity = new NumberField(NumberField::Kind::quantity);
    parts.quantity->setText(QStringLiteral("1"));
    parts.quantityBox = new FormTextField(QStringLiteral("Adjustment Quantity *"), QStringLiteral("numbers"),
                                          parts.quantity, parts.form);
    column->addWidget(parts.quantityBox);

    parts.remarks = new FormTextField(QStringLiteral("Reason / Remarks"), QStringLiteral("notes"),
                                      FormTextField::Kind::line, parts.form);
    parts.remarks->setPlaceholder(QStringLiteral("e.g. Annual audit count adjustment, damaged item"));
    column->addWidget(parts.remarks);
    return parts;
}

StockAdjustmentDialog::StockAdjustmentDialog(ProductLookup lookup, OnSubmit onSubmit, QWidget* parent)
    : StockAdjustmentDialog(makeParts(this), std::move(lookup), std::move(onSubmit), parent) {}

StockAdjustmentDialog::StockAdjustmentDialog(const Parts& parts, ProductLookup lookup, OnSubmit onSubmit,
                                             QWidget* parent)
    : FormDialog(QStringLiteral("Adjust Inventory Stock"), parts.form, QStringLiteral("Confirm Adjustment"),
                 480, parent),
      _lookup(std::move(lookup)), _onSubmit(std::move(onSubmit)), _picker(parts.picker),
      _productBox(parts.productBox), _batch(parts.batch), _direction(parts.direction),
      _quantity(parts.quantity), _quantityBox(parts.quantityBox), _remarks(parts.remarks) {
    setObjectName(QStringLiteral("stock_adjustment_dialog"));
    saveButton()->setIcon(AppIcons::icon(QStringLiteral("check_circle"), Qt::white, 18));
    _picker->setLimit(kLookupLimit);
    connect(_picker, &PickerField::chosen, this, &StockAdjustmentDialog::chooseProduct);
    connect(_direction, &SegmentedToggle::indexPressed, this,
            [this](int index) { _direction->setCurrentIndex(index); });
    setCheck([this] { return check(); });
    setSubmit([this] { return submit(); });
}

QList<PickerField::Choice> StockAdjustmentDialog::listProducts(const QString& text, int limit) {
    QList<PickerField::Choice> choices;
    try {
        _listed = _lookup ? _lookup(text, limit) : QList<Product>{};
    } catch (const std::exception& e) {
        _productBox->setError(QString::fromUtf8(e.what()));
        _listed.clear();
    }
    for (const Product& product : std::as_const(_listed))
        choices.append(choiceOf(product));
    return choices;
}

void StockAdjustmentDialog::chooseProduct(const QString& id) {
    _product.reset();
    for (const Product& product : std::as_const(_listed))
        if (product.id == id)
            _product = product;
    if (!_product) {
        _batch->setChoices({});
        _batch->hide();
        return;
    }
    _productBox->setError(QString());
    QList<FormDropdownField::Choice> batches;
    for (const ProductBatch& batch : std::as_const(_product->batches))
        batches.append({batchLabel(batch), batch.id.value_or(QString())});
    const std::optional<ProductBatch> primary = _product->primaryBatch();
    _batch->setChoices(batches, primary ? QVariant(primary->id.value_or(QString())) : QVariant());
    _batch->setError(QString());
    _batch->show();
    fitToWindow(); // the dialog grows by the batch field
}

QString StockAdjustmentDialog::batchLabel(const ProductBatch& batch) {
    return batch.batchNumber + QStringLiteral(" (Current Stock: ") +
           NumberFormat::decimal(batch.currentStock) + QLatin1Char(')');
}

std::optional<ProductBatch> StockAdjustmentDialog::chosenBatch() const {
    if (!_product)
        return std::nullopt;
    const QString id = _batch->currentValue().toString();
    for (const ProductBatch& batch : _product->batches)
        if (!id.isEmpty() && batch.id == id)
            return batch;
    return std::nullopt;
}

QString StockAdjustmentDialog::direction() const {
    return _direction->currentIndex() == 1 ? kOut : kIn;
}

QString StockAdjustmentDialog::quantityError(const QString& text, const QString& direction,
                                             std::optional<double> stock) {
    const std::optional<double> quantity = NumberInput::parse(text.trimmed());
    if (!quantity || !(*quantity > 0))
        return QStringLiteral("Enter a valid positive quantity");
    if (direction == kOut && stock && *quantity > *stock)
        return QStringLiteral("Cannot remove more than current stock (") + NumberFormat::decimal(*stock) +
               QLatin1Char(')');
    return QString();
}

bool StockAdjustmentDialog::check() {
    bool passes = _productBox->check(_product.has_value(), QStringLiteral("Please select a product"));
    const std::optional<ProductBatch> batch = chosenBatch();
    if (_product) {
        _batch->setError(batch ? QString() : QStringLiteral("Please select a batch"));
        passes = passes && batch.has_value();
    }
    const QString error = quantityError(_quantity->text(), direction(),
                                        batch ? std::optional<double>(batch->currentStock) : std::nullopt);
    _quantityBox->setError(error);
    return passes && error.isEmpty();
}

std::optional<QString> StockAdjustmentDialog::submit() {
    const std::optional<ProductBatch> batch = chosenBatch();
    StockAdjustment adjustment;
    adjustment.productId = _product->id.value_or(QString());
    adjustment.batchId = batch->id.value_or(QString());
    adjustment.adjustmentDirection = direction();
    adjustment.quantity = NumberInput::parse(_quantity->text().trimmed()).value_or(0);
    const QString remarks = _remarks->text().trimmed();
    if (!remarks.isEmpty())
        adjustment.remarks = remarks;
    return _onSubmit ? _onSubmit(adjustment) : std::nullopt;
}

void StockAdjustmentDialog::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    const bool phone = ResponsiveBreakpoints::isPhone(this);
    _direction->setLabel(0, phone ? QStringLiteral("Inward (+)") : QStringLiteral("Inward (+ Stock)"));
    _direction->setLabel(1, phone ? QStringLiteral("Outward (-)") : QStringLiteral("Outward (- Stock)"));
    _picker->setFocus();
}
