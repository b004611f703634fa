/*
 * Builds the widgets of the batch form, fills them from the product's primary batch, and turns the
 * entries into a NewBatch for the opener's save. The widgets are created by build() before the
 * dialog itself exists, then handed to the base class and to the members. On a save, check() marks
 * the fields that fail and values() reads the same fields again. The expiry and tax rules are
 * those of ProductFormDialog, so both forms refuse the same input with the same words.
 */
#include "features/product/presentation/dialogs/batch_form_dialog.h"

#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/utils/number_format.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"
#include "core/widgets/responsive_row_column.h"
#include "features/product/data/batch_repository.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"

#include <QVBoxLayout>

namespace {
// The NumberField goes into the box as its line edit, which is what lets numberFieldOf() get it
// back later.
FormTextField* numberBox(const QString& label, const QString& icon, NumberField::Kind kind) {
    auto* field = new NumberField(kind);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return new FormTextField(label, icon, field);
}

// Only for boxes made by numberBox(). The cast is not checked at run time, so passing the batch
// number or expiry box, which have a plain line edit, would be undefined behaviour.
NumberField* numberFieldOf(const FormTextField* box) {
    return static_cast<NumberField*>(box->lineEdit());
}
} // namespace

// Carries the widgets from build() to the private constructor. The form has no parent until the
// base class receives it.
struct BatchFormDialog::Parts {
    QWidget* form = new QWidget;
    FormTextField* batchNumber = nullptr;
    FormTextField* selling = nullptr;
    FormTextField* cost = nullptr;
    FormTextField* stock = nullptr;
    FormTextField* expiry = nullptr;
    FormTextField* gst = nullptr;
    FormTextField* cess = nullptr;
};

// Static because it runs while the constructor's arguments are being made, before there is a
// dialog whose members it could set.
BatchFormDialog::Parts BatchFormDialog::build() {
    Parts p;
    auto* column = new QVBoxLayout(p.form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    p.batchNumber = new FormTextField(QStringLiteral("Batch Number *"), QStringLiteral("numbers"));
    column->addWidget(p.batchNumber);
    p.selling =
        numberBox(QStringLiteral("Selling Price *"), QStringLiteral("sell"), NumberField::Kind::money);
    p.cost = numberBox(QStringLiteral("Cost Price"), QStringLiteral("payments"), NumberField::Kind::money);
    column->addWidget(new ResponsiveRowColumn({p.selling, p.cost}));
    p.stock = numberBox(QStringLiteral("Stock Quantity *"), QStringLiteral("inventory"),
                        NumberField::Kind::quantity);
    p.expiry = new FormTextField(QStringLiteral("Expiry Date (YYYY-MM-DD)"), QStringLiteral("event"));
    p.expiry->setPlaceholder(QStringLiteral("YYYY-MM-DD"));
    column->addWidget(new ResponsiveRowColumn({p.stock, p.expiry}));
    p.gst = numberBox(QStringLiteral("GST Rate %"), QStringLiteral("percent"), NumberField::Kind::percentage);
    p.cess = numberBox(QStringLiteral("Cess %"), QStringLiteral("percent"), NumberField::Kind::percentage);
    column->addWidget(new ResponsiveRowColumn({p.gst, p.cess}));
    return p;
}

// Delegates so that one build() result serves both the base class, which needs the finished form,
// and the members, which point into it.
BatchFormDialog::BatchFormDialog(const Product& product, QWidget* parent)
    : BatchFormDialog(product, build(), parent) {}

BatchFormDialog::BatchFormDialog(const Product& product, const Parts& p, QWidget* parent)
    : FormDialog(QStringLiteral("Add Stock Batch for \"") + product.name + QLatin1Char('"'), p.form,
                 QStringLiteral("Add Batch"), 480, parent),
      _product(product), _settings(StateHolderRegistry::current().get<SettingsProvider>()),
      _batchNumber(p.batchNumber), _selling(p.selling), _cost(p.cost), _stock(p.stock), _expiry(p.expiry),
      _gst(p.gst), _cess(p.cess) {
    setObjectName(QStringLiteral("batch_form_dialog"));
    const std::optional<ProductBatch> primary = product.primaryBatch();
    // The MRP has no field here, so it is kept aside for values(). It stays empty when the product
    // has no primary batch or that batch has no MRP.
    _mrp = primary ? primary->mrp : std::nullopt;
    _batchNumber->setText(BatchRepository::suggestNumber(product));
    _selling->setText(NumberFormat::money(primary ? primary->sellingPrice : 0));
    _cost->setText(NumberFormat::money(primary ? primary->costPrice : 0));
    _stock->setText(QStringLiteral("0"));
    // Without a primary batch the rates start from the product's own, while the prices above start
    // at 0.
    _gst->setText(NumberFormat::decimal(primary ? primary->gstRate : product.gstRate));
    _cess->setText(NumberFormat::decimal(primary ? primary->cessRate : product.cessRate));
    showCurrency();
    // The currency can change while the dialog is open. With the dialog as receiver, Qt drops the
    // connection when the dialog is destroyed.
    connect(&_settings, &SettingsProvider::changed, this, &BatchFormDialog::showCurrency);
    setCheck([this] { return check(); });
    setFocusProxy(_batchNumber->lineEdit());
}

void BatchFormDialog::showCurrency() {
    for (const FormTextField* box : {_selling, _cost})
        numberFieldOf(box)->setCurrencySymbol(_settings.currencySymbol());
}

std::optional<double> BatchFormDialog::numberOf(const FormTextField* box) {
    return numberFieldOf(box)->value();
}

// Each field's check stands left of "&& ok", so it runs even after an earlier field failed and all
// the bad fields are marked in one pass. With the operands swapped, the first failure would skip
// the checks after it.
bool BatchFormDialog::check() {
    // Tells a blank field, which is allowed and later counts as 0, from text that is no valid
    // number. A cost of "" passes, "abc" does not.
    const auto emptyOrNumber = [](const FormTextField* box) {
        return box->text().trimmed().isEmpty() || numberOf(box).has_value();
    };
    bool ok = _batchNumber->require(QStringLiteral("Batch number is required"));
    ok = _selling->check(numberOf(_selling).has_value(), QStringLiteral("Price >= 0")) && ok;
    ok = _cost->check(emptyOrNumber(_cost), QStringLiteral("Cost >= 0")) && ok;
    ok = _stock->check(numberOf(_stock).has_value(), QStringLiteral("Required >= 0")) && ok;
    // A blank expiry gives an empty error text and passes, since the date is optional.
    const QString expiry = ProductFormDialog::expiryError(_expiry->text());
    ok = _expiry->check(expiry.isEmpty(), expiry) && ok;
    // The batch bills under its product's tax category.
    const auto rateError = [&](const FormTextField* box, const QString& tax) {
        if (!emptyOrNumber(box))
            return QStringLiteral("Enter 0 - 100%");
        // Reached only with a blank or valid rate. Blank is tested as 0, the same value that
        // values() will write.
        return ProductFormDialog::untaxedRateError(_product.taxCategory, numberOf(box).value_or(0), tax);
    };
    const QString gstError = rateError(_gst, QStringLiteral("GST"));
    ok = _gst->check(gstError.isEmpty(), gstError) && ok;
    const QString cessError = rateError(_cess, QStringLiteral("cess"));
    ok = _cess->check(cessError.isEmpty(), cessError) && ok;
    return ok;
}

// Numbers without a value become 0. After a passed check() that can only be a blank cost, GST or
// cess, because the selling price and the stock must hold a number.
NewBatch BatchFormDialog::values() const {
    NewBatch values;
    values.productId = _product.id.value_or(QString());
    values.batchNumber = _batchNumber->text().trimmed();
    values.sellingPrice = numberOf(_selling).value_or(0);
    values.costPrice = numberOf(_cost).value_or(0);
    values.mrp = _mrp;
    values.openingStock = numberOf(_stock).value_or(0);
    values.gstRate = numberOf(_gst).value_or(0);
    values.cessRate = numberOf(_cess).value_or(0);
    const QString expiry = _expiry->text().trimmed();
    // A blank date leaves expiryDate as NewBatch starts it, rather than storing an empty text.
    if (!expiry.isEmpty())
        values.expiryDate = expiry;
    return values;
}

// The fields are read when the form is submitted, not when setSave() is called, so the save gets
// what the user last typed.
void BatchFormDialog::setSave(Save save) {
    setSubmit([this, save = std::move(save)] { return save(values()); });
}
