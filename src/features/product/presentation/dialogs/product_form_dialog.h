#pragma once

#include "core/models/product.h"
#include "core/widgets/form_dialog.h"
#include "features/product/data/new_product.h"
#include "features/product/data/product_edit.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CategoryProvider;
class ChipRow;
class FormDropdownField;
class FormTextField;
class NumberField;
class ProductProvider;
class SettingsProvider;
class UnitProvider;

// Adds a product with its first batch (none given), or edits a product and the prices of its primary
// batch. The category and unit choices list every live entry, and their add buttons create one on
// the spot and choose it; a name the product holds that no live entry carries is listed as well. Checks run
// on save; the values go to the opener's save, whose refusal shows inside the form. In edit mode the batch
// number and expiry are read-only (an edit does not change them), and a stored price or rate is passed as
// stored unless its field was changed.
class ProductFormDialog : public FormDialog {
    Q_OBJECT
public:
    // Answers nothing when saved, else the refusal to show.
    using Save = std::function<std::optional<QString>(const NewProduct& values)>;

    explicit ProductFormDialog(const std::optional<Product>& product, QWidget* parent = nullptr);

    void setSave(Save save);
    bool isEditing() const { return _product.has_value(); }
    // The values a save would hand over; meaningful once the checks pass.
    NewProduct values() const;
    // The edit that `values` make to the product being edited (edit mode only): an edit changes no
    // stock, batch number or expiry.
    ProductEdit editOf(const NewProduct& values) const;

    // The message of the expiry check; empty when `text` is blank or a real yyyy-MM-dd date.
    static QString expiryError(const QString& text);
    // The message of a GST or cess rate (`tax`: "GST", "cess") above 0 on a product of `category`
    // other than TAXABLE, which the till bills at no tax; empty when the rate may stand.
    static QString untaxedRateError(const TaxCategory& category, double rate, const QString& tax);

    FormTextField* nameField() const { return _name; }
    FormTextField* skuField() const { return _sku; }
    FormTextField* hsnField() const { return _hsn; }
    FormDropdownField* categoryField() const { return _category; }
    FormDropdownField* unitField() const { return _unit; }
    FormDropdownField* taxCategoryField() const { return _taxCategory; }
    FormTextField* gstRateField() const { return _gst.box; }
    FormTextField* cessRateField() const { return _cess.box; }
    ChipRow* gstChips() const { return _chips; }
    FormTextField* sellingPriceField() const { return _selling.box; }
    FormTextField* costPriceField() const { return _cost.box; }
    FormTextField* mrpField() const { return _mrp.box; }
    FormTextField* stockField() const { return _stock.box; }
    FormTextField* batchNumberField() const { return _batchNumber; }
    FormTextField* expiryField() const { return _expiry; }
    // The chosen names; they stay chosen while no entry carries them.
    const std::optional<QString>& chosenCategory() const { return _chosenCategory; }
    const std::optional<QString>& chosenUnit() const { return _chosenUnit; }

    // Opens the quick add of a category or a unit over this form.
    void addCategory();
    void addUnit();

private:
    // A number entry and the value it started from: the stored value is passed back as it is while
    // the text still reads as it started.
    struct NumberEntry {
        FormTextField* box = nullptr;
        NumberField* field = nullptr;
        QString startText;
        std::optional<double> stored;
        std::optional<double> value() const;
    };
    struct Parts;
    ProductFormDialog(const std::optional<Product>& product, Parts parts, QWidget* parent);
    static Parts build(bool editing);
    void fill();
    bool check();
    void showCategories();
    void showUnits();
    void showCurrency();
    void chooseTaxCategory(const QString& stored);
    void pressGstChip(const QString& rate);

    std::optional<Product> _product;
    CategoryProvider& _categories;
    UnitProvider& _units;
    ProductProvider& _products;
    SettingsProvider& _settings;
    FormTextField* _name;
    FormTextField* _sku;
    FormTextField* _hsn;
    FormDropdownField* _category;
    FormDropdownField* _unit;
    FormDropdownField* _taxCategory;
    NumberEntry _gst;
    NumberEntry _cess;
    ChipRow* _chips;
    NumberEntry _selling;
    NumberEntry _cost;
    NumberEntry _mrp;
    NumberEntry _stock;
    FormTextField* _batchNumber;
    FormTextField* _expiry;
    std::optional<QString> _chosenCategory;
    std::optional<QString> _chosenUnit;
};
