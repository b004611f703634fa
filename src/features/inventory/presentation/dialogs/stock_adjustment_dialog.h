#pragma once

#include "core/models/product.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/picker_field.h"

#include <QList>

#include <functional>
#include <optional>

class FormDropdownField;
class FormTextField;
class NumberField;
class SegmentedToggle;
struct StockAdjustment;

// "Adjust Inventory Stock": a product chosen with a searchable picker over every live product (no
// screen's search narrows it), one of its live batches, the direction as a two-part toggle, a strict
// positive quantity (an outward one no more than the batch holds) and an optional reason. Confirming
// hands the adjustment to the submit action; a refusal shows inside the dialog, which stays open with
// everything as entered.
class StockAdjustmentDialog : public FormDialog {
    Q_OBJECT
public:
    // Nothing when the adjustment was written, else the reason it was not.
    using OnSubmit = std::function<std::optional<QString>(const StockAdjustment&)>;
    // The live products whose name or SKU holds the text, at most `limit` of them, with their batches.
    using ProductLookup = std::function<QList<Product>(const QString& text, int limit)>;

    StockAdjustmentDialog(ProductLookup lookup, OnSubmit onSubmit, QWidget* parent = nullptr);

    // The message the quantity check shows; empty when `text` may be adjusted by in `direction`
    // against a batch holding `stock` (none: no batch chosen).
    static QString quantityError(const QString& text, const QString& direction, std::optional<double> stock);
    // batch number + " (Current Stock: " + stock + ")".
    static QString batchLabel(const ProductBatch& batch);

    PickerField* productPicker() const { return _picker; }
    FormTextField* productBox() const { return _productBox; }
    FormDropdownField* batchField() const { return _batch; }
    SegmentedToggle* directionToggle() const { return _direction; }
    NumberField* quantityField() const { return _quantity; }
    FormTextField* quantityBox() const { return _quantityBox; }
    FormTextField* remarksField() const { return _remarks; }
    QString direction() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Parts {
        QWidget* form;
        PickerField* picker;
        FormTextField* productBox;
        FormDropdownField* batch;
        SegmentedToggle* direction;
        NumberField* quantity;
        FormTextField* quantityBox;
        FormTextField* remarks;
    };
    static Parts makeParts(StockAdjustmentDialog* self);
    StockAdjustmentDialog(const Parts& parts, ProductLookup lookup, OnSubmit onSubmit, QWidget* parent);

    // The picker's matches; the products listed are kept, so the choice carries its batches.
    QList<PickerField::Choice> listProducts(const QString& text, int limit);
    void chooseProduct(const QString& id);
    std::optional<ProductBatch> chosenBatch() const;
    bool check();
    std::optional<QString> submit();

    ProductLookup _lookup;
    OnSubmit _onSubmit;
    // The products the picker listed last, to find the chosen one with its batches.
    QList<Product> _listed;
    std::optional<Product> _product;
    PickerField* _picker;
    FormTextField* _productBox;
    FormDropdownField* _batch;
    SegmentedToggle* _direction;
    NumberField* _quantity;
    FormTextField* _quantityBox;
    FormTextField* _remarks;
};
