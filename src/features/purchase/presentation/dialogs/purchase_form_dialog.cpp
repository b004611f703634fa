/*
 * Builds the entry form for one supplier bill and hands the finished bill to a callback that
 * records it. The two pickers look their records up in the database and keep the matches by id, so
 * a chosen id turns back into a full supplier or product. The line editor gathers one item at a
 * time and appends it to the lines model, whose signals lead to linesChanged, which refreshes the
 * totals, the views, the payment part and the dialog's height. Posting depends on checkBill having
 * passed first, because postBill reads the supplier and the paid amount without testing them
 * again.
 */
#include "features/purchase/presentation/dialogs/purchase_form_dialog.h"

#include "core/enums/indian_state.h"
#include "core/enums/itc_eligibility.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/amount_rows.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/held_keys.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/responsive_breakpoints.h"
#include "core/widgets/responsive_row_column.h"
#include "core/widgets/row_actions_delegate.h"
#include "core/widgets/snack_bar.h"
#include "features/gst/presentation/widgets/gst_registration_notice.h"
#include "features/party/data/party_fields.h"
#include "features/party/presentation/dialogs/party_form_dialog.h"
#include "features/party/presentation/models/party_kind.h"
#include "features/product/data/new_product.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/purchase/data/new_purchase.h"
#include "features/purchase/data/purchase_repository.h"
#include "features/purchase/presentation/models/purchase_lines_model.h"
#include "features/purchase/presentation/widgets/purchase_tax_summary.h"
#include "features/supplier/data/supplier_repository.h"
#include "features/supplier/presentation/providers/supplier_provider.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>

namespace {
using Text = AppTheme::TextRole;

// Below this an amount counts as nothing, as the recording counts it.
constexpr double kNothing = 0.001;
constexpr int kPickerLimit = 30;
// Both line views stop growing at this many lines, so a seventh line is reached by scrolling
// inside the view.
constexpr int kVisibleLines = 6;
// Shares the batch dropdown with real batch ids, so chooseBatch tests for it before it compares
// ids.
const QString kNewBatch = QStringLiteral("new_batch");
const QString kRemoveKey = QStringLiteral("remove");
// The quantity stays as set here when a product is chosen; cost, price and GST rate are
// overwritten by fillFromProduct.
const QString kDefaultQuantity = QStringLiteral("10");
const QString kDefaultCost = QStringLiteral("100");
const QString kDefaultPrice = QStringLiteral("130");
const QString kDefaultGst = QStringLiteral("18.0");

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::current().textStyle(Text::titleSmall).font());
    return label;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

// Wraps a NumberField in a captioned form field. Money is limited to 0 through 1e12; the other
// kinds keep the range NumberField gives them.
FormTextField* numberBox(const QString& label, const QString& icon, NumberField::Kind kind,
                         const QString& symbol) {
    auto* number = new NumberField(kind);
    number->setCurrencySymbol(symbol);
    if (kind == NumberField::Kind::money)
        number->setRange(0, 1e12);
    return new FormTextField(label, icon, number);
}

// The cast is unchecked, so this may be given only fields made by numberBox. A field with a plain
// line edit, such as the bill number, would be undefined behaviour here.
NumberField* numberOf(const FormTextField* box) {
    return static_cast<NumberField*>(box->lineEdit());
}

// The button shows an icon without text, so the tip also serves as the name a screen reader
// speaks.
QToolButton* addButton(const QString& icon, const QString& tip) {
    auto* button = new QToolButton;
    button->setIcon(AppIcons::icon(icon, AppTheme::current().color(AppTheme::ColorRole::primaryText), 22));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

// A picker's field with its add button beside the box, level with it under a refusal or a note too.
QWidget* withAddButton(FormTextField* field, QToolButton* button) {
    field->addBesideBox(button);
    return field;
}

// For display only: the tax split goes by the supplier's stateCode, not by this name or its
// fallback.
QString supplierState(const Supplier& supplier) {
    return supplier.stateName && !supplier.stateName->isEmpty() ? *supplier.stateName
                                                                : QStringLiteral("Bihar");
}

QString supplierLabel(const Supplier& supplier) {
    return supplier.name + QStringLiteral(" (") + supplierState(supplier) + QLatin1Char(')');
}

// Under the chosen supplier, whole however narrow its box: which supplier it is.
QString supplierNote(const Supplier& supplier) {
    const QString gstin = supplier.gstin.value_or(QString());
    return gstin.isEmpty() ? supplierState(supplier)
                           : supplierState(supplier) + QStringLiteral(" · GSTIN ") + gstin;
}

QString productLabel(const Product& product) {
    return product.name + QStringLiteral(" (GST: ") + NumberFormat::decimal(product.gstRate) +
           QStringLiteral("%)");
}

// A supplier without an id gets an empty one, and the picker's handler reads an empty id as no
// choice.
PickerField::Choice supplierChoice(const Supplier& supplier) {
    return {supplier.id.value_or(QString()), supplierLabel(supplier), supplier.phone};
}

PickerField::Choice productChoice(const Product& product) {
    return {product.id.value_or(QString()), productLabel(product), product.sku};
}
} // namespace

// Creates the form widget before the base class is constructed, so that the same pointer can go to
// FormDialog and then be filled by buildForm.
PurchaseFormDialog::PurchaseFormDialog(SupplierProvider& suppliers, ProductProvider& products,
                                       const QString& currencySymbol, QWidget* parent)
    : PurchaseFormDialog(suppliers, products, currencySymbol, new QWidget, parent) {}

// The order matters: the shop's state is needed by chooseSupplier, and the last two calls work on
// widgets that buildForm creates.
PurchaseFormDialog::PurchaseFormDialog(SupplierProvider& suppliers, ProductProvider& products,
                                       const QString& currencySymbol, QWidget* form, QWidget* parent)
    : FormDialog(QStringLiteral("New Purchase Invoice Entry (GST Inward)"), form,
                 QStringLiteral("Post Purchase Invoice"), 780, parent),
      _suppliers(suppliers), _products(products), _symbol(currencySymbol) {
    setObjectName(QStringLiteral("purchase_form_dialog"));
    // A failed read must not keep the dialog from opening, so it falls back to the same code that
    // businessStateCode gives when there is no registration.
    try {
        _businessState = PurchaseRepository::businessStateCode();
    } catch (const std::exception& e) {
        qWarning().noquote() << "PurchaseFormDialog: cannot read the shop's state:" << e.what();
        _businessState = QStringLiteral("10");
    }
    buildForm(form);
    setCheck([this] { return checkBill(); });
    setSubmit([this] { return postBill(); });
    setFocusProxy(_supplierPicker);
    resetLineEditor();
    // Brings the form to its empty state: the lines section hidden and the payment part worked out
    // for a total without lines.
    linesChanged();
}

// Joins the date and the last four digits of the millisecond clock: 1798185602212 on 25 December
// 2026 gives "PUR-20261225-2212". Those digits come round every ten seconds, so this is a
// suggestion and not a guarantee of uniqueness; the recording refuses a number already used.
QString PurchaseFormDialog::suggestInvoiceNumber() {
    const QDateTime now = Platform::clock().now();
    const QString millis = QString::number(now.toMSecsSinceEpoch());
    return QStringLiteral("PUR-") + now.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
           millis.right(4);
}

AmountRows* PurchaseFormDialog::totals() const {
    return _totals;
}

// Creates the widgets from top to bottom, then connects the handlers that refresh the form, and
// sets the tab order last. Connecting late keeps the initial values set here from running handlers
// that touch widgets not yet created.
void PurchaseFormDialog::buildForm(QWidget* form) {
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new GstRegistrationNotice(form));

    // The bill.
    _supplierPicker = new PickerField([this](const QString& text, int limit) {
        QList<PickerField::Choice> choices;
        // The map holds the matches of the latest lookup alone. The chosen signal carries just an
        // id, and the full supplier is taken from here.
        _supplierMatches.clear();
        try {
            for (const Supplier& supplier : SupplierRepository().lookup(text, limit)) {
                _supplierMatches.insert(supplier.id.value_or(QString()), supplier);
                choices.append(supplierChoice(supplier));
            }
        } catch (const std::exception& e) {
            // A failed lookup is logged and gives the picker no matches; the rest of the form
            // stays usable.
            qWarning().noquote() << "PurchaseFormDialog: cannot look the suppliers up:" << e.what();
        }
        return choices;
    });
    _supplierPicker->setLimit(kPickerLimit);
    _supplierPicker->setPlaceholderText(QStringLiteral("Search suppliers..."));
    _supplierField =
        new FormTextField(QStringLiteral("Supplier *"), QStringLiteral("store"), _supplierPicker);
    _addSupplier = addButton(QStringLiteral("person_add"), QStringLiteral("Add New Supplier"));
    _invoice = new FormTextField(QStringLiteral("Supplier Inv # *"), QStringLiteral("receipt"));
    // Kept beside the field so that eventFilter can tell an untouched suggestion from a number the
    // user has entered.
    _suggestedInvoice = suggestInvoiceNumber();
    _invoice->setText(_suggestedInvoice);
    // setText leaves the cursor at the end, which in a narrow box would scroll the start of the
    // number out of sight.
    _invoice->lineEdit()->setCursorPosition(0);
    _invoice->lineEdit()->installEventFilter(this);
    _payment = new FormDropdownField(QStringLiteral("Payment *"));
    // The value "credit" is compared literally in updatePayment, checkBill and postBill, so it
    // must change in all of them together. The chosen value also goes into the bill as its payment
    // method.
    _payment->setChoices({{QStringLiteral("Cash"), QStringLiteral("cash")},
                          {QStringLiteral("Bank Transfer"), QStringLiteral("bank")},
                          {QStringLiteral("Credit (AP)"), QStringLiteral("credit")}},
                         QStringLiteral("cash"));
    // The bill number as wide as the supplier: a generated "PUR-20261225-2212" or a supplier's
    // "SSD/1234/2026-27" reads whole.
    column->addWidget(new ResponsiveRowColumn(
        {withAddButton(_supplierField, _addSupplier), _invoice, _payment}, {3, 3, 2}));

    column->addWidget(divider());
    column->addWidget(heading(QStringLiteral("Add Inward Line Items")));

    // The line being entered.
    _productPicker = new PickerField([this](const QString& text, int limit) {
        QList<PickerField::Choice> choices;
        // As with the suppliers: refilled by each lookup, and read when the picker reports the
        // chosen id.
        _productMatches.clear();
        try {
            for (const Product& product : ProductRepository().lookup(text, limit)) {
                _productMatches.insert(product.id.value_or(QString()), product);
                choices.append(productChoice(product));
            }
        } catch (const std::exception& e) {
            qWarning().noquote() << "PurchaseFormDialog: cannot look the products up:" << e.what();
        }
        return choices;
    });
    _productPicker->setLimit(kPickerLimit);
    _productPicker->setPlaceholderText(QStringLiteral("Search products by name or SKU..."));
    _productField =
        new FormTextField(QStringLiteral("Select Product"), QStringLiteral("inventory_2"), _productPicker);
    _addProduct = addButton(QStringLiteral("add_box"), QStringLiteral("Add New Product"));
    _batch = new FormDropdownField(QStringLiteral("Batch"));
    _itc = new FormDropdownField(QStringLiteral("ITC Eligibility"));
    // The stored values come from ItcEligibility itself, because addLineItem turns the chosen one
    // back with fromString.
    _itc->setChoices({{QStringLiteral("Eligible"), ItcEligibility(ItcEligibility::eligible).value()},
                      {QStringLiteral("Ineligible"), ItcEligibility(ItcEligibility::ineligible).value()}});
    column->addWidget(
        new ResponsiveRowColumn({withAddButton(_productField, _addProduct), _batch, _itc}, {4, 2, 2}));

    _quantity =
        numberBox(QStringLiteral("Quantity"), QStringLiteral("tag"), NumberField::Kind::quantity, _symbol);
    _cost = numberBox(QStringLiteral("Cost Price"), QStringLiteral("payments"), NumberField::Kind::money,
                      _symbol);
    _price = numberBox(QStringLiteral("Target MRP/Sale"), QStringLiteral("sell"), NumberField::Kind::money,
                       _symbol);
    _gst =
        numberBox(QStringLiteral("GST %"), QStringLiteral("percent"), NumberField::Kind::percentage, _symbol);
    _addItem = new QPushButton(QStringLiteral("Add Item"));
    _addItem->setIcon(AppIcons::icon(QStringLiteral("add"), Qt::white, 18));
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could press
    // this button instead of the dialog's own.
    _addItem->setAutoDefault(false);
    auto* itemButton = new QWidget;
    auto* itemButtonColumn = new QVBoxLayout(itemButton);
    itemButtonColumn->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the button to the bottom of its cell, level with the boxes rather than
    // with their captions.
    itemButtonColumn->addStretch();
    itemButtonColumn->addWidget(_addItem);
    column->addWidget(new ResponsiveRowColumn({_quantity, _cost, _price, _gst, itemButton}, {2, 2, 2, 2, 2}));

    // The lines, their totals and the payment, once there is a line.
    _linesSection = new QWidget;
    auto* lines = new QVBoxLayout(_linesSection);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(12);
    lines->addWidget(divider());
    // One model feeds the table, the cards and the totals, so switching between the views needs no
    // copying of lines.
    _lines = new PurchaseLinesModel(this);
    _lines->setCurrencySymbol(_symbol);
    const QList<RowAction> actions{
        {kRemoveKey, QStringLiteral("close"), QStringLiteral("Remove Line"), CellTone::error}};
    _table = new DataTable;
    _table->setModel(_lines);
    _table->setColumnWeights({4, 2, 1, 2, 3, 2, 1, 1});
    // Quantities and amounts read whole; the product's name takes what is left.
    _table->setWholeColumns({PurchaseLinesModel::batch, PurchaseLinesModel::quantity,
                             PurchaseLinesModel::cost, PurchaseLinesModel::tax, PurchaseLinesModel::total});
    // This column is the subtitle of a card; the table leaves it out because it has separate
    // columns for the details.
    _table->hideColumn(PurchaseLinesModel::cardLine);
    auto* rowActions = new RowActionsDelegate(actions, _table);
    _table->setActionsColumn(PurchaseLinesModel::remove, rowActions);
    _table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The line is removed from the model, not from the view: rowsRemoved then refreshes both
    // views, the totals and the amount due.
    connect(rowActions, &RowActionsDelegate::triggered, this,
            [this](const QString&, const QString& key) { _lines->removeLine(key); });
    lines->addWidget(_table);
    CardLayout card;
    card.title = PurchaseLinesModel::product;
    card.trailing = PurchaseLinesModel::total;
    card.subtitle = PurchaseLinesModel::cardLine;
    card.lines = {PurchaseLinesModel::tax};
    _cards = new CardListView(card);
    _cards->setModel(_lines);
    _cards->setActions(actions);
    connect(_cards, &CardListView::actionTriggered, this,
            [this](const QString&, const QString& key) { _lines->removeLine(key); });
    lines->addWidget(_cards);

    _totals = new PurchaseTaxSummary;
    _totals->setCurrencySymbol(_symbol);
    lines->addWidget(_totals);

    _paymentPanel = new QWidget;
    auto* payment = new QVBoxLayout(_paymentPanel);
    payment->setContentsMargins(0, 0, 0, 0);
    payment->setSpacing(8);
    auto* paidRow = new QHBoxLayout;
    _paid = numberBox(QStringLiteral("Amount Paid to Vendor"), QStringLiteral("account_balance_wallet"),
                      NumberField::Kind::money, _symbol);
    // The same box as a NumberField, kept because its value and its textChanged signal are used
    // directly.
    _paidNumber = numberOf(_paid);
    _paid->setHelperText(QStringLiteral("Enter less than total to create a partial payment bill"));
    paidRow->addWidget(_paid, 1);
    _fullPaid = new QPushButton(QStringLiteral("Full Paid"));
    _fullPaid->setProperty("variant", "outlined");
    _fullPaid->setAutoDefault(false);
    paidRow->addWidget(_fullPaid, 0, Qt::AlignTop);
    payment->addLayout(paidRow);
    _due = new NoticeBox(NoticeBox::TextStyle::body);
    _due->setAccent(AppTheme::current().color(AppTheme::ColorRole::error));
    _due->setIcon(QStringLiteral("account_balance"));
    _due->setCaption(QStringLiteral("DUE TO SUPPLIER (ACCOUNTS PAYABLE):"));
    payment->addWidget(_due);
    lines->addWidget(_paymentPanel);
    column->addWidget(_linesSection);

    // An empty id means the choice was cleared. Any other id must come from the latest lookup, as
    // the map holds no older matches. The focus moves on to the bill number only after a supplier
    // was really chosen.
    connect(_supplierPicker, &PickerField::chosen, this, [this](const QString& id) {
        chooseSupplier(id.isEmpty() ? std::nullopt : std::optional<Supplier>(_supplierMatches.value(id)));
        if (_supplier)
            moveFocusTo(_invoice->lineEdit(), _supplierPicker);
    });
    // Works like the supplier's handler, with the batch dropdown as the next stop.
    connect(_productPicker, &PickerField::chosen, this, [this](const QString& id) {
        chooseProduct(id.isEmpty() ? std::nullopt : std::optional<Product>(_productMatches.value(id)));
        if (_product)
            moveFocusTo(_batch->comboBox(), _productPicker);
    });
    connect(_addSupplier, &QToolButton::clicked, this, &PurchaseFormDialog::openAddSupplierDialog);
    connect(_addProduct, &QToolButton::clicked, this, &PurchaseFormDialog::openAddProductDialog);
    connect(_batch, &FormDropdownField::valueChosen, this,
            [this](const QVariant& value) { chooseBatch(value.toString()); });
    connect(_payment, &FormDropdownField::valueChosen, this, [this] { updatePayment(); });
    connect(_addItem, &QPushButton::clicked, this, &PurchaseFormDialog::addLineItem);
    // textChanged also fires when the code sets the text, so "Full Paid" updates the amount due
    // through this connection.
    connect(_paidNumber, &QLineEdit::textChanged, this, [this] { updatePayment(); });
    // Writes the present total as a fixed figure. An empty box follows the total as lines are
    // added, while a written figure stays as it is.
    connect(_fullPaid, &QPushButton::clicked, this, [this] {
        _paidNumber->setText(NumberFormat::money(_lines->summary().grandTotal));
        markDirty();
    });
    // These two signals share one signature and so fit one list; dataChanged has another and is
    // connected by itself. A model reset is not listened to, so the model has to report its
    // changes through these three.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(_lines, signal, this, &PurchaseFormDialog::linesChanged);
    connect(_lines, &QAbstractItemModel::dataChanged, this, &PurchaseFormDialog::linesChanged);
    // Enter in the GST rate adds the line.
    _gst->lineEdit()->installEventFilter(this);
    // The supplier's bill number right after the supplier; the quick add after the bill's row.
    QWidget::setTabOrder(_supplierPicker, _invoice->lineEdit());
    // setTabOrder works on widgets of the same window, so the chain is built after the layouts
    // have taken the fields in. Each call puts its second widget right after its first, which is
    // why the pairs follow one another.
    QWidget::setTabOrder(_invoice->lineEdit(), _payment->comboBox());
    QWidget::setTabOrder(_payment->comboBox(), _addSupplier);
    // The same for the line, as it is read: the product, its batch and ITC choice, the quantity and
    // the prices, then "Add Item" and the product's quick add: what is typed after each Tab lands in
    // the field it is meant for.
    QWidget::setTabOrder(_productPicker, _batch->comboBox());
    QWidget::setTabOrder(_batch->comboBox(), _itc->comboBox());
    QWidget::setTabOrder(_itc->comboBox(), _quantity->lineEdit());
    QWidget::setTabOrder(_quantity->lineEdit(), _cost->lineEdit());
    QWidget::setTabOrder(_cost->lineEdit(), _price->lineEdit());
    QWidget::setTabOrder(_price->lineEdit(), _gst->lineEdit());
    QWidget::setTabOrder(_gst->lineEdit(), _addItem);
    QWidget::setTabOrder(_addItem, _addProduct);
    // Lets eventFilter see a key pressed in the dropdown, which ends the hold that moveFocusTo put
    // on the focus. The bill number, the other target, already has the filter.
    _batch->comboBox()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepMovedFocus(now); });
}

// The window's focus changes go on while the children are destroyed, after this class's part of the
// dialog is gone: they must no longer reach it.
PurchaseFormDialog::~PurchaseFormDialog() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Watches the bill number, the batch dropdown and the GST rate. Returning true swallows a key,
// which happens just for plain Enter in the GST rate; everything else goes on to the base class.
bool PurchaseFormDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only keys matter here. Other events also arrive while the form is still being built, before
    // every field it names exists (a child's style change as it is placed), and go straight on.
    if (event->type() != QEvent::KeyPress)
        return FormDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key pressed where the focus was moved: the cursor is the user's again.
    if (watched == _focusTarget)
        _focusTarget = nullptr;
    // What is typed over the generated bill number replaces it, wherever the cursor stands: the bill
    // must carry the supplier's own number, never one glued to the suggestion.
    if (watched == _invoice->lineEdit() && _invoice->text() == _suggestedInvoice) {
        // Printable text without Ctrl, Alt or Meta counts as typing, so arrow keys and shortcuts
        // such as Ctrl+C leave the suggestion and its cursor alone.
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // The key still reaches the line edit afterwards and replaces the selection: "S" typed at
        // the start gives "S", not "SPUR-2026...". From then on the text differs from the
        // suggestion, and further keys edit it normally.
        if (typed || key->matches(QKeySequence::Paste))
            _invoice->lineEdit()->selectAll();
    }
    if (watched == _gst->lineEdit() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~Qt::KeypadModifier)) {
        // As the "Add Item" it stands for: a held Enter adds one line, not one per repeat.
        if (!HeldKeys::isRepeat(key))
            addLineItem();
        // Swallowed for held repeats too, so that Enter does not travel on to the dialog and press
        // its default button.
        return true;
    }
    return FormDialog::eventFilter(watched, event);
}

// Moves the focus once the current event is done, and remembers both ends so that keepMovedFocus
// can repeat the move if the focus falls back.
void PurchaseFormDialog::moveFocusTo(QWidget* next, QWidget* from) {
    // After the picker's list has closed and handed the focus back to the picker. A window manager
    // may give the window the keyboard back only later, and the window then hands it to the picker
    // again: until the cursor goes anywhere else, the picker passes it on to where it was moved.
    _focusTarget = next;
    _focusSource = from;
    // The widget may be destroyed before the timer fires; the QPointer is null by then and the
    // move is dropped.
    QPointer<QWidget> target(next);
    // With the tab reason a line edit selects its text, so the suggested bill number is ready to
    // be typed over.
    QTimer::singleShot(0, this, [target] {
        if (target)
            target->setFocus(Qt::TabFocusReason);
    });
}

// Runs on every focus change of the application while a move is being held. Focus on the target or
// on nothing, as when the window loses the keyboard, keeps the hold; focus on the source is sent
// on; focus anywhere else ends it.
void PurchaseFormDialog::keepMovedFocus(QWidget* now) {
    if (!_focusTarget || now == _focusTarget || !now)
        return;
    // A click is the user's own choice of where to go.
    if (now != _focusSource || QGuiApplication::mouseButtons() != Qt::NoButton) {
        _focusTarget = nullptr;
        return;
    }
    // The hold stays in place after this, so a second return to the picker is passed on as well. A
    // key pressed in the target ends it, and so Shift+Tab can still lead back to the picker.
    QPointer<QWidget> target = _focusTarget;
    QTimer::singleShot(0, this, [target] {
        if (target)
            target->setFocus(Qt::TabFocusReason);
    });
}

// The one way the supplier changes, used by the picker and by the quick add; no value clears the
// choice. It keeps the picker's text, the note, the error and the tax split in step with
// _supplier.
void PurchaseFormDialog::chooseSupplier(const std::optional<Supplier>& supplier) {
    _supplier = supplier;
    _supplierPicker->setChoice(supplier ? std::optional(supplierChoice(*supplier)) : std::nullopt);
    _supplierField->setHelperText(supplier ? supplierNote(*supplier) : QString());
    if (supplier)
        _supplierField->setError(QString());
    // The preview taxes the lines as the bill will: IGST for a supplier in another state.
    _lines->setSupplyType(
        PurchaseRepository::supplyTypeFor(supplier ? supplier->stateCode : std::nullopt, _businessState));
    // The tax split may have changed while the lines did not, so the totals are refreshed here
    // without waiting for a signal from the model.
    linesChanged();
}

// Every change of product starts again at "+ New Batch", since a batch chosen before belongs to
// the previous product.
void PurchaseFormDialog::chooseProduct(const std::optional<Product>& product) {
    _product = product;
    _productPicker->setChoice(product ? std::optional(productChoice(*product)) : std::nullopt);
    QList<FormDropdownField::Choice> batches{{QStringLiteral("+ New Batch"), kNewBatch}};
    if (product) {
        // The batch's id is the dropdown value. A batch without an id gets an empty value, which
        // chooseBatch ignores.
        for (const ProductBatch& batch : product->batches)
            batches.append({batch.batchNumber + QStringLiteral(" (Stock: ") +
                                NumberFormat::decimal(batch.currentStock) + QLatin1Char(')'),
                            batch.id.value_or(QString())});
    }
    _batch->setChoices(batches, kNewBatch);
    // Set here directly so that _newBatch and _chosenBatch agree with the dropdown without relying
    // on it to emit valueChosen.
    _newBatch = true;
    _chosenBatch.reset();
    fillFromProduct();
}

// Fills the editor for a new batch of the chosen product. Without a product it changes nothing, so
// the boxes keep what they hold.
void PurchaseFormDialog::fillFromProduct() {
    if (!_product)
        return;
    // Numbers the new batch one above the count of batches: three existing ones give "BATCH-004".
    // The padding is a minimum width, so the thousandth becomes "BATCH-1000".
    _batchNumber = QStringLiteral("BATCH-") +
                   QString::number(_product->batches.size() + 1).rightJustified(3, QLatin1Char('0'));
    // The product's primary batch supplies the prices to start from; a product without one starts
    // at 100.00 and 130.00.
    const std::optional<ProductBatch> primary = _product->primaryBatch();
    _cost->setText(primary ? NumberFormat::money(primary->costPrice) : QStringLiteral("100.00"));
    _price->setText(primary ? NumberFormat::money(primary->sellingPrice) : QStringLiteral("130.00"));
    _gst->setText(NumberFormat::decimal(_product->gstRate));
    // The cess rate has no box on the form. It travels in this field from the product or batch to
    // the line.
    _cessRate = _product->cessRate;
}

// Switches the editor between a new batch, filled from the product, and an existing one, filled
// from its own prices and rates. A key that matches no batch leaves the editor unchanged.
void PurchaseFormDialog::chooseBatch(const QString& key) {
    if (key.isEmpty())
        return;
    if (key == kNewBatch) {
        _newBatch = true;
        _chosenBatch.reset();
        fillFromProduct();
        return;
    }
    if (!_product)
        return;
    for (const ProductBatch& batch : _product->batches) {
        // The id is optional, and an absent one never equals the key, so batches without an id are
        // passed over.
        if (batch.id != key)
            continue;
        _newBatch = false;
        _chosenBatch = batch;
        _batchNumber = batch.batchNumber;
        _cost->setText(NumberFormat::money(batch.costPrice));
        _price->setText(NumberFormat::money(batch.sellingPrice));
        _gst->setText(NumberFormat::decimal(batch.gstRate));
        _cessRate = batch.cessRate;
        return;
    }
}

// Also used by checkBill, for refusals that belong to no single field.
void PurchaseFormDialog::refuseLine(const QString& message) {
    SnackBar::show(this, message, SnackBar::Kind::failure);
}

// Checks the editor, turns it into a draft line and clears it for the next one. Each refusal
// returns before anything changes, so the user's entries stay in place.
void PurchaseFormDialog::addLineItem() {
    if (!_product) {
        refuseLine(QStringLiteral("Please select a product first"));
        return;
    }
    // Guards the read of _chosenBatch further down, where an existing batch supplies the number.
    if (!_newBatch && !_chosenBatch) {
        refuseLine(QStringLiteral("Please select an existing batch"));
        return;
    }
    // A box without a readable number counts as 0 and is then refused by the test below, just like
    // a typed 0.
    const double quantity = numberOf(_quantity)->value().value_or(0);
    const double cost = numberOf(_cost)->value().value_or(0);
    if (quantity <= 0 || cost <= 0) {
        refuseLine(QStringLiteral("Quantity and Cost must be greater than 0"));
        return;
    }
    // The batch is sold at this price: one that was mistyped is asked for again, never guessed.
    const std::optional<double> price = numberOf(_price)->value();
    if (!price || *price <= 0) {
        refuseLine(QStringLiteral("Selling price must be greater than 0"));
        return;
    }
    PurchaseDraftItem item;
    // The line keeps its own copy of the product, so resetting the editor or choosing another
    // product does not alter lines already added.
    item.product = *_product;
    item.batch = _newBatch ? std::nullopt : _chosenBatch;
    item.isNewBatch = _newBatch;
    const QString typed = _newBatch ? _batchNumber.trimmed() : _chosenBatch->batchNumber;
    // Keeps a line from going out without a batch number when the one for a new batch is blank.
    item.batchNumber = typed.isEmpty() ? QStringLiteral("BATCH-001") : typed;
    item.sellingPrice = *price;
    item.quantity = quantity;
    item.unitCost = cost;
    item.gstRate = numberOf(_gst)->value().value_or(0);
    item.cessRate = _cessRate;
    item.itcEligibility = ItcEligibility::fromString(_itc->currentValue().toString());
    // Appending makes the model emit rowsInserted, and linesChanged then updates the totals and
    // shows the section.
    _lines->append(item);
    markDirty();
    resetLineEditor();
    _productPicker->setFocus(Qt::OtherFocusReason);
}

// Without a product, chooseProduct touches neither the boxes nor the batch number, so they are put
// back one by one here.
void PurchaseFormDialog::resetLineEditor() {
    chooseProduct(std::nullopt);
    _batchNumber.clear();
    _quantity->setText(kDefaultQuantity);
    _cost->setText(kDefaultCost);
    _price->setText(kDefaultPrice);
    _gst->setText(kDefaultGst);
    // Cleared by hand because no box shows it: otherwise the last product's cess rate would linger
    // unseen.
    _cessRate = 0;
    _itc->setCurrentValue(ItcEligibility(ItcEligibility::eligible).value());
}

// The common refresh after any change to the lines or the supply type. It also runs once from the
// constructor, before the dialog is shown.
void PurchaseFormDialog::linesChanged() {
    _linesSection->setVisible(!_lines->isEmpty());
    _totals->setFigures(_lines->summary());
    fitLineViews();
    updatePayment();
    fitToWindow();
    // Taller with every line, up to the window's height; beyond that the form scrolls.
    QPointer<PurchaseFormDialog> self(this);
    // Put off until the event loop runs again, so that the layouts have taken in the new line and
    // the size hint is current.
    QTimer::singleShot(0, this, [self] {
        auto* scroll = self ? self->findChild<QScrollArea*>() : nullptr;
        if (!scroll || !scroll->widget() || !self->isVisible())
            return;
        // Everything outside the scrolled part plus the full height of the form: a dialog of 600
        // with a viewport of 400 and a form of 650 wants 850.
        const int wanted =
            self->height() - scroll->viewport()->height() + scroll->widget()->sizeHint().height();
        // Grows but never shrinks, so removing a line does not make the dialog jump. With a
        // maximum height of 800, the wanted 850 becomes 800 and the form scrolls.
        self->resize(self->width(), std::min(std::max(wanted, self->height()), self->maximumHeight()));
    });
}

// Tells three cases apart: an empty box gives the total, a readable number gives itself, and
// anything else gives no value, which checkBill refuses. A typed 0 is a real amount and leaves the
// whole bill due.
std::optional<double> PurchaseFormDialog::paidAmount(double total) const {
    if (_paidNumber->text().trimmed().isEmpty())
        return total; // untouched: the whole bill is paid
    return _paidNumber->value();
}

// Shows what stays owed. On credit the paid box is hidden and its text ignored, so the whole total
// is due.
void PurchaseFormDialog::updatePayment() {
    const double total = _lines->summary().grandTotal;
    const bool credit = _payment->currentValue().toString() == QLatin1String("credit");
    _paid->setVisible(!credit);
    _fullPaid->setVisible(!credit);
    // The total as placeholder shows what an empty box stands for.
    _paid->setPlaceholder(NumberFormat::money(total));
    // With a total of 1180, a payment of 500 leaves 680 due, and 2000 is capped at the total and
    // leaves 0. Text that is no amount counts as nothing paid here, so the full 1180 shows until
    // it is corrected.
    double due = total;
    if (!credit)
        due = total - std::min(paidAmount(total).value_or(0), total);
    // Drops the remainder that rounding leaves: 1180.00 paid on a total of 1180.0004 must not show
    // a debt.
    if (due <= kNothing)
        due = 0;
    _due->setText(NumberFormat::currency(_symbol, due));
    _due->setVisible(due > kNothing);
}

// Marks the missing fields of the bill's head together, then reports the remaining problems one at
// a time. When it returns true, the supplier has an id, there is at least one line, and the paid
// amount is readable unless the bill is on credit.
bool PurchaseFormDialog::checkBill() {
    bool ok = true;
    if (!_supplier) {
        _supplierField->setError(QStringLiteral("Required"));
        ok = false;
    } else {
        _supplierField->setError(QString());
    }
    // require stands before "&& ok" so that it still runs when the supplier is missing, and both
    // fields get their mark at once.
    ok = _invoice->require(QStringLiteral("Required")) && ok;
    if (!ok)
        return false;
    if (!_supplier->id || _supplier->id->trimmed().isEmpty()) {
        refuseLine(QStringLiteral("Supplier selection is strictly required for purchase bills"));
        return false;
    }
    if (_lines->isEmpty()) {
        refuseLine(QStringLiteral("Please add at least one line item"));
        return false;
    }
    const bool credit = _payment->currentValue().toString() == QLatin1String("credit");
    // A paid amount that is no amount is asked for again, never taken as a fully paid bill.
    if (!credit && !paidAmount(_lines->summary().grandTotal)) {
        _paid->setError(QStringLiteral("Enter the amount paid, or leave it empty for a fully paid bill"));
        return false;
    }
    // Removes the mark of an earlier attempt, also when the payment has been switched to credit
    // since.
    _paid->setError(QString());
    return true;
}

// Gathers the bill and passes it to _post. No value returned means it was recorded; a text is the
// reason it was not. Both dereferences below hold only after checkBill has returned true.
std::optional<QString> PurchaseFormDialog::postBill() {
    const double total = _lines->summary().grandTotal;
    const QString method = _payment->currentValue().toString();
    NewPurchase bill;
    bill.supplierId = *_supplier->id;
    bill.items = _lines->items();
    bill.paymentMethod = method;
    bill.currencySymbol = _symbol;
    // Holds the payment between nothing and the total: 2000 entered on a bill of 1180 is recorded
    // as 1180. The credit test comes first, so an unreadable text left in the hidden box is never
    // dereferenced.
    bill.paidAmount = method == QLatin1String("credit") ? 0.0 : std::clamp(*paidAmount(total), 0.0, total);
    bill.invoiceNumber = _invoice->text().trimmed();
    if (!_post)
        return QStringLiteral("This bill cannot be recorded here.");
    const std::optional<QString> refusal = _post(bill);
    // A recorded bill changes stock and batches, so the shared product list is loaded again; after
    // a refusal nothing was written and the list still holds.
    if (!refusal)
        _products.loadProducts();
    return refusal;
}

// open() returns at once and the save callback runs later, so the callback holds this dialog
// through a QPointer and checks it before use.
void PurchaseFormDialog::openAddSupplierDialog() {
    QPointer<PurchaseFormDialog> self(this);
    auto* dialog = new PartyFormDialog(
        PartyKind::supplier(), std::nullopt,
        [self](const PartyFields& fields) -> std::optional<QString> {
            if (!self)
                return QStringLiteral("The purchase entry is closed.");
            const std::optional<Supplier> created = self->_suppliers.addSupplier(fields);
            if (!created)
                return self->_suppliers.error().value_or(QStringLiteral("The supplier could not be saved."));
            // Chosen by its id: a namesake or the suppliers screen's search cannot pick another one.
            self->chooseSupplier(created);
            return std::nullopt;
        },
        this);
    // Nothing else deletes the dialog on closing; without this each one opened would stay in
    // memory until the purchase form goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The counterpart for products, with the same guard for a purchase form that has gone in the
// meantime.
void PurchaseFormDialog::openAddProductDialog() {
    QPointer<PurchaseFormDialog> self(this);
    auto* dialog = new ProductFormDialog(std::nullopt, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSave([self](const NewProduct& values) -> std::optional<QString> {
        if (!self)
            return QStringLiteral("The purchase form was closed.");
        // The product comes back with its id and batches and goes straight to chooseProduct, as it
        // need not be among the picker's last matches.
        const std::optional<Product> created = self->_products.addProduct(values);
        if (!created)
            return self->_products.error().value_or(QString());
        // The product as written, with its first batch: the line goes on with it, whatever the
        // products screen's search or category shows.
        self->chooseProduct(created);
        self->moveFocusTo(self->_batch->comboBox());
        return std::nullopt;
    });
    dialog->open();
}

void PurchaseFormDialog::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    applyWidth();
}

void PurchaseFormDialog::resizeEvent(QResizeEvent* event) {
    FormDialog::resizeEvent(event);
    applyWidth();
}

// Switches captions, button text and line view between phone and wide layout. It runs on each show
// and resize, so it returns early while the layout stays the same.
void PurchaseFormDialog::applyWidth() {
    // There is nothing to arrange until buildForm has created the fields.
    if (!_price)
        return;
    const bool phone = ResponsiveBreakpoints::isPhone(this);
    // The "arranged" property marks that a first pass was made. Without it a start in the layout
    // that _phone already names would return here and never set the captions.
    if (phone == _phone && _price->property("arranged").toBool())
        return;
    _phone = phone;
    _price->setProperty("arranged", true);
    // The field's caption is the label whose buddy its box is.
    for (QLabel* caption : _price->findChildren<QLabel*>())
        if (caption->buddy() == _price->editor())
            caption->setText(phone ? QStringLiteral("Target MRP") : QStringLiteral("Target MRP/Sale"));
    _addItem->setText(phone ? QStringLiteral("Add Item to Invoice") : QStringLiteral("Add Item"));
    fitLineViews();
}

// Shows the view that suits the width and gives both a fixed height. Nine lines get the height of
// six and three get the height of three, so a short bill leaves no empty space.
void PurchaseFormDialog::fitLineViews() {
    _table->setVisible(!_phone);
    _cards->setVisible(_phone);
    const int count = _lines->rowCount();
    const int shown = std::min(count, kVisibleLines);
    _table->setFixedHeight(_table->horizontalHeader()->height() + shown * DataTable::standardRowHeight + 4);
    // Cards can differ in height, unlike the table's rows, so the shown ones are measured and
    // added up, each with the list's spacing above and below it.
    int cards = 12;
    for (int row = 0; row < shown; ++row)
        cards += _cards->sizeHintForIndex(_lines->index(row, 0)).height() + 2 * _cards->spacing();
    _cards->setFixedHeight(cards);
}
