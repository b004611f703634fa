#pragma once

#include "core/models/product.h"
#include "core/widgets/form_dialog.h"
#include "features/product/data/new_batch.h"

#include <functional>
#include <optional>

class FormTextField;
class NumberField;
class SettingsProvider;

// Adds a stock batch to one product: its number (a suggestion no live batch of the product uses),
// prices, stock, expiry and rates, starting from the primary batch's. The primary batch's MRP goes
// with the batch as stored. Checks run on save; the opener's save may refuse, and the refusal shows
// inside the form. Enter moves from field to field but never saves.
class BatchFormDialog : public FormDialog {
    Q_OBJECT
public:
    // Answers nothing when saved, else the refusal to show.
    using Save = std::function<std::optional<QString>(const NewBatch& values)>;

    explicit BatchFormDialog(const Product& product, QWidget* parent = nullptr);

    void setSave(Save save);
    NewBatch values() const;

    FormTextField* batchNumberField() const { return _batchNumber; }
    FormTextField* sellingPriceField() const { return _selling; }
    FormTextField* costPriceField() const { return _cost; }
    FormTextField* stockField() const { return _stock; }
    FormTextField* expiryField() const { return _expiry; }
    FormTextField* gstRateField() const { return _gst; }
    FormTextField* cessRateField() const { return _cess; }

private:
    struct Parts;
    BatchFormDialog(const Product& product, const Parts& parts, QWidget* parent);
    static Parts build();
    bool check();
    void showCurrency();
    // The field's number; nothing when blank or not a number in its range.
    static std::optional<double> numberOf(const FormTextField* box);

    Product _product;
    std::optional<double> _mrp;
    SettingsProvider& _settings;
    FormTextField* _batchNumber;
    FormTextField* _selling;
    FormTextField* _cost;
    FormTextField* _stock;
    FormTextField* _expiry;
    FormTextField* _gst;
    FormTextField* _cess;
};
