/*
 * Runs the form that creates a product with its first batch, or edits a product together with its
 * primary batch's prices. build() makes the widgets, fill() loads the starting values, and only
 * then are the signals connected. Category and unit live in _chosenCategory and _chosenUnit, from
 * which the dropdowns are rebuilt whenever the providers' lists change. Numeric fields remember
 * the stored number behind their starting text, so an untouched field is saved exactly as it was.
 * On a save, check() marks the fields that fail and values() collects the result, which editOf()
 * pairs with the product's id.
 */
#include "features/product/presentation/dialogs/product_form_dialog.h"

#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"
#include "core/widgets/responsive_row_column.h"
#include "features/category/presentation/dialogs/category_form_dialog.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/product/data/catalogue_values.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/unit/presentation/dialogs/unit_form_dialog.h"
#include "features/unit/presentation/providers/unit_provider.h"

#include <QAction>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both the starting text of a new product's batch field and the fallback in values() when that
// field is left blank.
const QString defaultBatchNumber = QStringLiteral("BATCH-001");
// Whole percentages. build() turns each into a chip whose value is the plain number, and
// pressGstChip() parses that back.
const QList<int> chipRates{0, 5, 12, 18, 28};

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    // Plain text keeps Qt from guessing the format and reading a heading with markup characters as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::current().textStyle(AppTheme::TextRole::titleSmall).font());
    return label;
}

FormTextField* textField(const QString& label, const QString& icon, const QString& hint = {}) {
    auto* field = new FormTextField(label, icon);
    field->setPlaceholder(hint);
    return field;
}

// Blank input becomes "none" rather than an empty text: "  kg " gives "kg", "   " gives nothing.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A product's own category or unit text, none when blank.
std::optional<QString> nameOrNone(const std::optional<QString>& name) {
    return name ? trimmedOrNone(*name) : std::nullopt;
}

// A name the product holds that no live entry carries (a deactivated category, say) is listed as it
// is, so the choice shows what a save keeps, and choosing another entry can change it.
void keepChosen(QList<FormDropdownField::Choice>& choices, const std::optional<QString>& chosen) {
    if (!chosen)
        return;
    // The match is exact, case included. The "Unassigned" entry has a null value that reads as an
    // empty text, so it does not match a name.
    for (const FormDropdownField::Choice& choice : choices)
        if (choice.value.toString() == *chosen)
            return;
    // Label and value are both the bare name. A unit kept this way therefore shows no
    // abbreviation, unlike the live ones.
    choices.append({*chosen, *chosen});
}

QString taxLabel(const TaxCategory& category) {
    return category.value().remove(QLatin1Char('_'));
}
} // namespace

// Carries the widgets from build() to the private constructor. The number fields travel as
// NumberEntry, which keeps the box that shows errors beside the field that holds the number.
struct ProductFormDialog::Parts {
    QWidget* form = new QWidget;
    FormTextField* name = nullptr;
    FormTextField* sku = nullptr;
    FormTextField* hsn = nullptr;
    FormDropdownField* category = nullptr;
    FormDropdownField* unit = nullptr;
    FormDropdownField* taxCategory = nullptr;
    NumberEntry gst;
    NumberEntry cess;
    ChipRow* chips = nullptr;
    NumberEntry selling;
    NumberEntry cost;
    NumberEntry mrp;
    NumberEntry stock;
    FormTextField* batchNumber = nullptr;
    FormTextField* expiry = nullptr;
};

// Gives the stored number as long as the text is still the one fill() put there, and the parsed
// text otherwise. If 12.3456 were displayed as "12.35", parsing would save 12.35 although the user
// touched nothing; this returns 12.3456. Typing the starting text back also restores the stored
// number.
std::optional<double> ProductFormDialog::NumberEntry::value() const {
    if (stored && field->text() == startText)
        return stored;
    return field->value();
}

// Static, because it runs before the dialog exists. The editing flag changes one thing only:
// whether the stock box is placed in the form.
ProductFormDialog::Parts ProductFormDialog::build(bool editing) {
    Parts p;
    auto* column = new QVBoxLayout(p.form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Leaves startText and stored unset; fill() sets them once the starting value is known.
    const auto number = [](const QString& label, const QString& icon, NumberField::Kind kind,
                           const QString& hint = {}) {
        NumberEntry entry;
        entry.field = new NumberField(kind);
        entry.field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        entry.field->setPlaceholderText(hint);
        entry.box = new FormTextField(label, icon, entry.field);
        return entry;
    };

    column->addWidget(heading(QStringLiteral("Basic Product Details")));
    p.name = textField(QStringLiteral("Product Name *"), QStringLiteral("inventory_2"),
                       QStringLiteral("e.g. Basmati Rice 5kg"));
    column->addWidget(p.name);
    p.sku = textField(QStringLiteral("SKU / Barcode *"), QStringLiteral("qr_code"));
    p.hsn =
        textField(QStringLiteral("HSN / SAC Code"), QStringLiteral("tag"), QStringLiteral("e.g. 10063020"));
    column->addWidget(new ResponsiveRowColumn({p.sku, p.hsn}, {1, 1}));
    p.category = new FormDropdownField(QStringLiteral("Category"));
    p.category->setAddButton(QStringLiteral("add"), QStringLiteral("Add New Category"));
    p.unit = new FormDropdownField(QStringLiteral("Unit of Measure"));
    p.unit->setAddButton(QStringLiteral("add"), QStringLiteral("Add New Unit"));
    column->addWidget(new ResponsiveRowColumn({p.category, p.unit}, {1, 1}));

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(heading(QStringLiteral("GST Tax Configuration")));
    p.taxCategory = new FormDropdownField(QStringLiteral("Tax Category"));
    QList<FormDropdownField::Choice> taxes;
    // The label is only for reading. The value beside it is the stored form, which check() and
    // values() pass to TaxCategory::fromString.
    for (const TaxCategory category : {TaxCategory(TaxCategory::taxable), TaxCategory(TaxCategory::nilRated),
                                       TaxCategory(TaxCategory::exempt), TaxCategory(TaxCategory::nonGst),
                                       TaxCategory(TaxCategory::zeroRated)})
        taxes.append({taxLabel(category), category.value()});
    p.taxCategory->setChoices(taxes);
    p.gst = number(QStringLiteral("GST Rate % *"), QStringLiteral("percent"), NumberField::Kind::percentage,
                   QStringLiteral("e.g. 18.0"));
    p.cess = number(QStringLiteral("Cess %"), QStringLiteral("percent"), NumberField::Kind::percentage,
                    QStringLiteral("0.0"));
    column->addWidget(new ResponsiveRowColumn({p.taxCategory, p.gst.box, p.cess.box}, {1, 1, 1}));
    QList<ChipRow::Choice> chips;
    // The chip's value is the bare number, such as "18", so that the press handler can convert it
    // without stripping the label's text.
    for (const int rate : chipRates)
        chips.append({QString::number(rate) + QStringLiteral("% GST"), QString::number(rate)});
    // Quick fills of the rate field, not a choice of their own (none stays selected): each takes Tab
    // and Space, and Enter passes over them as over any action button.
    p.chips = new ChipRow(chips);
    for (const int rate : chipRates)
        p.chips->chip(QString::number(rate))->setCheckable(false);
    column->addWidget(p.chips);

    auto* divider2 = new QFrame;
    divider2->setFrameShape(QFrame::HLine);
    column->addWidget(divider2);
    column->addWidget(heading(QStringLiteral("Pricing & Primary Batch")));
    p.selling = number(QStringLiteral("Selling Price *"), QStringLiteral("sell"), NumberField::Kind::money);
    p.cost = number(QStringLiteral("Cost Price"), QStringLiteral("payments"), NumberField::Kind::money);
    p.mrp = number(QStringLiteral("MRP (Optional)"), QStringLiteral("local_offer"), NumberField::Kind::money);
    column->addWidget(new ResponsiveRowColumn({p.selling.box, p.cost.box, p.mrp.box}, {1, 1, 1}));
    p.stock =
        number(QStringLiteral("Initial Stock Qty"), QStringLiteral("inventory"), NumberField::Kind::quantity);
    p.batchNumber = textField(QStringLiteral("Batch Number"), QStringLiteral("numbers"));
    p.expiry = textField(QStringLiteral("Expiry Date (YYYY-MM-DD)"), QStringLiteral("event"),
                         QStringLiteral("YYYY-MM-DD"));
    p.expiry->lineEdit()->setInputMethodHints(Qt::ImhDate);
    QList<QWidget*> batchRow{p.batchNumber, p.expiry};
    // When editing, the stock box is still created but joins no layout, so it has no parent until
    // the constructor gives it one.
    if (!editing)
        batchRow.prepend(p.stock.box);
    column->addWidget(new ResponsiveRowColumn(batchRow));
    return p;
}

// Delegates so that one build() result reaches both the base class, which needs the form, and the
// members, which need the widgets in it.
ProductFormDialog::ProductFormDialog(const std::optional<Product>& product, QWidget* parent)
    : ProductFormDialog(product, build(product.has_value()), parent) {}

ProductFormDialog::ProductFormDialog(const std::optional<Product>& product, Parts p, QWidget* parent)
    : FormDialog(product ? QStringLiteral("Edit Product") : QStringLiteral("Add New Product"), p.form,
                 product ? QStringLiteral("Update Product") : QStringLiteral("Create Product"), 600, parent),
      _product(product), _categories(StateHolderRegistry::current().get<CategoryProvider>()),
      _units(StateHolderRegistry::current().get<UnitProvider>()),
      _products(StateHolderRegistry::current().get<ProductProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()), _name(p.name), _sku(p.sku),
      _hsn(p.hsn), _category(p.category), _unit(p.unit), _taxCategory(p.taxCategory), _gst(p.gst),
      _cess(p.cess), _chips(p.chips), _selling(p.selling), _cost(p.cost), _mrp(p.mrp), _stock(p.stock),
      _batchNumber(p.batchNumber), _expiry(p.expiry) {
    setObjectName(QStringLiteral("product_form_dialog"));
    // The box is in no layout here, so this gives it an owner that deletes it, and hiding it keeps
    // it from being drawn over the dialog.
    if (product) {
        // Not shown in edit mode: it only carries the primary batch's stock.
        p.stock.box->setParent(this);
        p.stock.box->hide();
    }
    // Runs before the connections below. Otherwise a dropdown signal raised while loading an
    // exempt product could reach chooseTaxCategory() and replace its stored rates.
    fill();

    QAction* refresh =
        _sku->addTrailingAction(QStringLiteral("refresh"), QStringLiteral("Auto-generate SKU"));
    connect(refresh, &QAction::triggered, this, [this] { _sku->setText(_products.suggestSku()); });
    // The "Unassigned" entry carries a null value, which becomes "no category" here. The choice is
    // kept in the member because showCategories() rebuilds the list from it.
    connect(_category, &FormDropdownField::valueChosen, this, [this](const QVariant& value) {
        _chosenCategory = value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt;
    });
    connect(_unit, &FormDropdownField::valueChosen, this, [this](const QVariant& value) {
        _chosenUnit = value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt;
    });
    connect(_category, &FormDropdownField::addRequested, this, &ProductFormDialog::addCategory);
    connect(_unit, &FormDropdownField::addRequested, this, &ProductFormDialog::addUnit);
    connect(_taxCategory, &FormDropdownField::valueChosen, this,
            [this](const QVariant& value) { chooseTaxCategory(value.toString()); });
    connect(_chips, &ChipRow::chipPressed, this, &ProductFormDialog::pressGstChip);
    // The lists can change while the dialog is open, for instance through the add buttons. The
    // dialog is the receiver, so these connections end with it.
    connect(&_categories, &CategoryProvider::choicesChanged, this, &ProductFormDialog::showCategories);
    connect(&_units, &UnitProvider::choicesChanged, this, &ProductFormDialog::showUnits);
    connect(&_settings, &SettingsProvider::changed, this, &ProductFormDialog::showCurrency);
    setCheck([this] { return check(); });
    setFocusProxy(_name->lineEdit());
}

// Three starting points are told apart: a new product, a product with a primary batch, and a
// product without one, whose prices and stock start at 0.
void ProductFormDialog::fill() {
    const std::optional<ProductBatch> primary = _product ? _product->primaryBatch() : std::nullopt;
    _name->setText(_product ? _product->name : QString());
    _sku->setText(_product ? _product->sku : _products.suggestSku());
    _hsn->setText(_product ? _product->hsnCode.value_or(QString()) : QString());
    // Both choices must be set before the two show calls below, which read them to select the
    // current entry.
    _chosenCategory = _product ? nameOrNone(_product->category) : std::nullopt;
    _chosenUnit = _product ? nameOrNone(_product->unit) : std::nullopt;
    showCategories();
    showUnits();
    _taxCategory->setCurrentValue(_product ? _product->taxCategory.value()
                                           : TaxCategory(TaxCategory::taxable).value());

    // Sets the text, the remembered text and the stored number together, since
    // NumberEntry::value() relies on the three belonging to each other. A stored value of nothing
    // means the text is always parsed.
    const auto start = [](NumberEntry& entry, const QString& text, std::optional<double> stored) {
        entry.field->setText(text);
        entry.startText = text;
        entry.stored = stored;
    };
    // A new product starts from addRate and stores nothing, so its rate is read from the text. An
    // edited one starts from productRate and keeps it unrounded.
    const auto rate = [&](NumberEntry& entry, double productRate, double addRate) {
        const double value = _product ? productRate : addRate;
        start(entry, NumberFormat::decimal(value), _product ? std::optional(value) : std::nullopt);
    };
    // A new product starts at 18% GST and, below, 0% cess. The 0 given as product rate is not used
    // in that case.
    rate(_gst, _product ? _product->gstRate : 0, 18);
    rate(_cess, _product ? _product->cessRate : 0, 0);
    // Without a value the field starts blank, which is how a missing MRP is shown. The number is
    // remembered only when it came from a primary batch.
    const auto price = [&](NumberEntry& entry, std::optional<double> value) {
        start(entry, value ? NumberFormat::money(*value) : QString(), primary ? value : std::nullopt);
    };
    price(_selling, primary ? std::optional(primary->sellingPrice) : std::optional(0.0));
    price(_cost, primary ? std::optional(primary->costPrice) : std::optional(0.0));
    price(_mrp, primary ? primary->mrp : std::nullopt);
    // The hidden stock entry is given the batch's current stock as its stored number, so that
    // values() returns it unrounded in an edit.
    if (_product)
        start(_stock, NumberFormat::decimal(primary ? primary->currentStock : 0),
              primary ? std::optional(primary->currentStock) : std::optional(0.0));
    else
        start(_stock, QStringLiteral("0"), std::nullopt);
    _batchNumber->setText(primary ? primary->batchNumber : defaultBatchNumber);
    _expiry->setText(primary ? primary->expiryDate.value_or(QString()) : QString());
    // The batch number and expiry are shown for information in an edit. check() counts on the
    // expiry being locked and does not test it then.
    if (_product) {
        const QString reason = QStringLiteral("Set when the batch is received; an edit keeps it");
        _batchNumber->setLocked(true, reason);
        _expiry->setLocked(true, reason);
    }
    showCurrency();
}

// Also called on each change of the provider's list. The selection is taken from _chosenCategory,
// not from the dropdown, so a rebuild does not lose it.
void ProductFormDialog::showCategories() {
    QList<FormDropdownField::Choice> choices{{QStringLiteral("Unassigned"), QVariant()}};
    for (const Category& category : _categories.choices())
        choices.append({category.name, category.name});
    // Must come after the live entries are listed, because it adds the chosen name only if it is
    // not among them.
    keepChosen(choices, _chosenCategory);
    _category->setChoices(choices, _chosenCategory ? QVariant(*_chosenCategory) : QVariant());
}

void ProductFormDialog::showUnits() {
    QList<FormDropdownField::Choice> choices{{QStringLiteral("Unassigned"), QVariant()}};
    // The abbreviation is for display only: a unit Kilogram with abbreviation kg is listed as
    // "Kilogram (kg)" but chosen and saved as "Kilogram".
    for (const Unit& unit : _units.choices())
        choices.append({unit.name + QStringLiteral(" (") + unit.abbreviation + QLatin1Char(')'), unit.name});
    keepChosen(choices, _chosenUnit);
    _unit->setChoices(choices, _chosenUnit ? QVariant(*_chosenUnit) : QVariant());
}

void ProductFormDialog::showCurrency() {
    for (NumberEntry* entry : {&_selling, &_cost, &_mrp})
        entry->field->setCurrencySymbol(_settings.currencySymbol());
}

// Choosing any category but taxable sets both rates to zero, as check() may refuse a rate under
// such a category. Going back to taxable leaves the zeros, so the rate has to be entered again.
void ProductFormDialog::chooseTaxCategory(const QString& stored) {
    if (TaxCategory::fromString(stored) == TaxCategory::taxable)
        return;
    _gst.field->setText(QStringLiteral("0.0"));
    _cess.field->setText(QStringLiteral("0.0"));
}

// Fills in the rate and a category that fits it: "18" gives 18 and taxable, "0" gives 0 and nil
// rated. An earlier choice such as exempt is replaced too.
void ProductFormDialog::pressGstChip(const QString& rate) {
    const int value = rate.toInt();
    _gst.field->setText(NumberFormat::decimal(value));
    _taxCategory->setCurrentValue(
        TaxCategory(value > 0 ? TaxCategory::taxable : TaxCategory::nilRated).value());
    // An empty value matches no chip, so none stays marked when the rate is later changed by hand.
    _chips->setSelectedValue(QString());
}

// Returns the message to show, or an empty text when the date is fine. Blank passes because the
// date is optional. "2023-02-29" has the right shape but is refused, since that day does not
// exist.
QString ProductFormDialog::expiryError(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? QString() : QStringLiteral("Enter a real date as YYYY-MM-DD");
}

// Returns an empty text when category and rate go together. BatchFormDialog uses it as well, with
// the tax category of the batch's product; the tax argument only names the rate in the message.
QString ProductFormDialog::untaxedRateError(const TaxCategory& category, double rate, const QString& tax) {
    if (!CatalogueValues::untaxedRate(category, rate))
        return {};
    return category.kindLabel() + QStringLiteral(" products carry no ") + tax +
           QStringLiteral(": enter 0, or make the product TAXABLE.");
}

// Each field's check stands left of "&& ok" so that it runs even after an earlier failure, and the
// user sees all the errors at once.
bool ProductFormDialog::check() {
    bool ok = _name->require(QStringLiteral("Please enter product name"));
    ok = _sku->require(QStringLiteral("SKU is required")) && ok;
    // Read from the dropdown rather than from the product, so the rates are tested against the
    // category that is about to be saved.
    const TaxCategory category = TaxCategory::fromString(_taxCategory->currentValue().toString());
    const auto rateError = [&](const NumberEntry& entry, const QString& tax, bool required) {
        const std::optional<double> rate = entry.value();
        // No number means either blank or unreadable. Blank is refused for GST, which is required,
        // and accepted for cess; unreadable text such as "abc" is refused for both.
        if (!rate)
            return required || !entry.field->text().trimmed().isEmpty() ? QStringLiteral("Enter 0 - 100%")
                                                                        : QString();
        return untaxedRateError(category, *rate, tax);
    };
    const QString gstError = rateError(_gst, QStringLiteral("GST"), true);
    ok = _gst.box->check(gstError.isEmpty(), gstError) && ok;
    ok = _selling.box->check(_selling.value().has_value(), QStringLiteral("Price >= 0")) && ok;
    const auto emptyOrNumber = [](const NumberEntry& entry) {
        return entry.field->text().trimmed().isEmpty() || entry.value().has_value();
    };
    ok = _cost.box->check(emptyOrNumber(_cost), QStringLiteral("Cost >= 0")) && ok;
    ok = _mrp.box->check(emptyOrNumber(_mrp), QStringLiteral("MRP >= 0")) && ok;
    const QString cessError = rateError(_cess, QStringLiteral("cess"), false);
    ok = _cess.box->check(cessError.isEmpty(), cessError) && ok;
    // In an edit the stock is hidden and the expiry locked, so an error there could not be
    // corrected by the user and would block the save.
    if (!_product) {
        ok = _stock.box->check(emptyOrNumber(_stock), QStringLiteral("Stock >= 0")) && ok;
        const QString expiry = expiryError(_expiry->text());
        ok = _expiry->check(expiry.isEmpty(), expiry) && ok;
    }
    return ok;
}

// Serves both modes. After a passed check() a number falls back to 0 only where the field was left
// blank.
NewProduct ProductFormDialog::values() const {
    NewProduct values;
    values.name = _name->text().trimmed();
    values.sku = _sku->text().trimmed();
    values.category = _chosenCategory;
    values.unit = _chosenUnit;
    values.hsnCode = trimmedOrNone(_hsn->text());
    // The form has no field of its own for this code, so an edit passes the product's value
    // through and a new product gets none.
    values.sacCode = _product ? _product->sacCode : std::nullopt;
    values.taxCategory = TaxCategory::fromString(_taxCategory->currentValue().toString());
    values.gstRate = _gst.value().value_or(0);
    values.cessRate = _cess.value().value_or(0);
    values.sellingPrice = _selling.value().value_or(0);
    values.costPrice = _cost.value().value_or(0);
    // Stays empty when blank, unlike the cost above: no MRP is something other than an MRP of 0.
    values.mrp = _mrp.value();
    // For a new product this is the typed quantity, with blank as 0. In an edit it is the current
    // stock that fill() stored.
    values.openingStock = _stock.value().value_or(0);
    values.reorderLevel = 0;
    values.batchNumber = _batchNumber->text().trimmed();
    // Blank is not an error for the batch number, so check() does not test it and the default is
    // put in here.
    if (values.batchNumber.isEmpty())
        values.batchNumber = defaultBatchNumber;
    values.expiryDate = trimmedOrNone(_expiry->text());
    return values;
}

// The id comes from the product the dialog was opened with. It is empty when there is none, so the
// result identifies a product only in edit mode.
ProductEdit ProductFormDialog::editOf(const NewProduct& values) const {
    return ProductEdit{values, _product ? _product->id.value_or(QString()) : QString()};
}

// values() is called at the moment of submitting, so the save receives the fields as they stand
// then. Its answer, a refusal or nothing, goes back to the form.
void ProductFormDialog::setSave(Save save) {
    setSubmit([this, save = std::move(save)] { return save(values()); });
}

// Opens the category form on top of this one. open() returns at once, so the result arrives later
// through the save callback, and the dialog must delete itself on closing.
void ProductFormDialog::addCategory() {
    auto* dialog = new CategoryFormDialog(std::nullopt, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ProductFormDialog> self(this);
    dialog->setSave([this, self](const QString& name, const QString& description) -> std::optional<QString> {
        // Returning a text refuses the save, with the provider's own reason where it has one.
        // Returning nothing at the end reports success.
        if (!_categories.addCategory(name, trimmedOrNone(description)))
            return _categories.error().value_or(QStringLiteral("The category was not saved"));
        if (self) {
            // The list may already have been rebuilt with the old choice when the provider
            // changed, so the new name is set first and the list shown again to select it.
            _chosenCategory = name;
            showCategories();
        }
        return std::nullopt;
    });
    dialog->open();
}

// Works as addCategory() does, except that the abbreviation is passed on as typed instead of being
// turned into "none" when blank.
void ProductFormDialog::addUnit() {
    auto* dialog = new UnitFormDialog(std::nullopt, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ProductFormDialog> self(this);
    dialog->setSave([this, self](const QString& name, const QString& abbreviation) -> std::optional<QString> {
        if (!_units.addUnit(name, abbreviation))
            return _units.error().value_or(QStringLiteral("The unit was not saved"));
        if (self) {
            // The unit is chosen by its name alone, the value that showUnits() gives its entries.
            // The abbreviation appears only in the label.
            _chosenUnit = name;
            showUnits();
        }
        return std::nullopt;
    });
    dialog->open();
}
