#pragma once

#include "core/models/product.h"
#include "core/models/supplier.h"
#include "core/widgets/form_dialog.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AmountRows;
class CardListView;
class DataTable;
class FormDropdownField;
class FormTextField;
class NoticeBox;
class NumberField;
class PickerField;
class ProductProvider;
class PurchaseLinesModel;
class PurchaseTaxSummary;
class QLabel;
class QPushButton;
class QToolButton;
class SupplierProvider;
struct NewPurchase;

// The entry of one supplier bill: the supplier, the bill number and the payment mode, then the
// received lines (product, a new or an existing batch, quantity, cost, selling price, GST rate, input
// tax credit) with the bill's GST as recording it will work it out (the supplier's state against the
// shop's), and the amount paid now. The supplier and the product are chosen with searchable pickers
// over every live row, and either can be added on the spot. The bill goes to the opener's post, whose
// refusal shows inside the form with every line kept; Escape or Cancel asks before a bill with lines
// is dropped.
class PurchaseFormDialog : public FormDialog {
    Q_OBJECT
public:
    // Answers nothing when the bill was recorded, else the refusal to show.
    using Post = std::function<std::optional<QString>(const NewPurchase& bill)>;

    PurchaseFormDialog(SupplierProvider& suppliers, ProductProvider& products, const QString& currencySymbol,
                       QWidget* parent = nullptr);
    ~PurchaseFormDialog() override;

    void setPost(Post post) { _post = std::move(post); }

    // "PUR-" + today as yyyyMMdd + "-" + the last four digits of the clock's milliseconds.
    static QString suggestInvoiceNumber();

    PickerField* supplierPicker() const { return _supplierPicker; }
    FormTextField* supplierField() const { return _supplierField; }
    QToolButton* addSupplierButton() const { return _addSupplier; }
    FormTextField* invoiceField() const { return _invoice; }
    FormDropdownField* paymentField() const { return _payment; }
    PickerField* productPicker() const { return _productPicker; }
    FormTextField* productField() const { return _productField; }
    QToolButton* addProductButton() const { return _addProduct; }
    FormDropdownField* batchField() const { return _batch; }
    FormDropdownField* itcField() const { return _itc; }
    FormTextField* quantityField() const { return _quantity; }
    FormTextField* costField() const { return _cost; }
    FormTextField* priceField() const { return _price; }
    FormTextField* gstField() const { return _gst; }
    QPushButton* addItemButton() const { return _addItem; }
    PurchaseLinesModel* linesModel() const { return _lines; }
    DataTable* linesTable() const { return _table; }
    CardListView* lineCards() const { return _cards; }
    AmountRows* totals() const;
    FormTextField* paidField() const { return _paid; }
    QPushButton* fullPaidButton() const { return _fullPaid; }
    NoticeBox* dueBox() const { return _due; }

    const std::optional<Supplier>& chosenSupplier() const { return _supplier; }
    const std::optional<Product>& chosenProduct() const { return _product; }
    // The batch number the next line gets (filled by the product and batch choices).
    QString batchNumberText() const { return _batchNumber; }

    void chooseSupplier(const std::optional<Supplier>& supplier);
    void chooseProduct(const std::optional<Product>& product);
    // Adds the line being entered, or says why not.
    void addLineItem();
    // The quick adds, over this form.
    void openAddSupplierDialog();
    void openAddProductDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PurchaseFormDialog(SupplierProvider& suppliers, ProductProvider& products, const QString& currencySymbol,
                       QWidget* form, QWidget* parent);
    void buildForm(QWidget* form);
    // Moves the focus to `next` once a picker's list has closed; while the cursor goes nowhere else, a
    // return of the focus to `from` (the window activated again) passes it on to `next`.
    void moveFocusTo(QWidget* next, QWidget* from = nullptr);
    void keepMovedFocus(QWidget* now);
    void chooseBatch(const QString& key);
    void fillFromProduct();
    void resetLineEditor();
    void linesChanged();
    void updatePayment();
    void applyWidth();
    void fitLineViews();
    void refuseLine(const QString& message);
    bool checkBill();
    std::optional<QString> postBill();
    // The amount paid now: none while the field holds text that is no amount.
    std::optional<double> paidAmount(double total) const;

    SupplierProvider& _suppliers;
    ProductProvider& _products;
    QString _symbol;
    QString _businessState;
    Post _post;

    std::optional<Supplier> _supplier;
    std::optional<Product> _product;
    std::optional<ProductBatch> _chosenBatch;
    bool _newBatch = true;
    QString _batchNumber;
    double _cessRate = 0;
    QHash<QString, Supplier> _supplierMatches;
    QHash<QString, Product> _productMatches;
    bool _phone = false;
    // The bill number the form suggested; what is typed over it replaces it whole.
    QString _suggestedInvoice;
    // Where a keyboard choice moved the focus, and the picker it came from.
    QPointer<QWidget> _focusTarget;
    QPointer<QWidget> _focusSource;

    PickerField* _supplierPicker = nullptr;
    FormTextField* _supplierField = nullptr;
    QToolButton* _addSupplier = nullptr;
    FormTextField* _invoice = nullptr;
    FormDropdownField* _payment = nullptr;
    PickerField* _productPicker = nullptr;
    FormTextField* _productField = nullptr;
    QToolButton* _addProduct = nullptr;
    FormDropdownField* _batch = nullptr;
    FormDropdownField* _itc = nullptr;
    FormTextField* _quantity = nullptr;
    FormTextField* _cost = nullptr;
    FormTextField* _price = nullptr;
    FormTextField* _gst = nullptr;
    QPushButton* _addItem = nullptr;
    QWidget* _linesSection = nullptr;
    PurchaseLinesModel* _lines = nullptr;
    DataTable* _table = nullptr;
    CardListView* _cards = nullptr;
    PurchaseTaxSummary* _totals = nullptr;
    QWidget* _paymentPanel = nullptr;
    FormTextField* _paid = nullptr;
    NumberField* _paidNumber = nullptr;
    QPushButton* _fullPaid = nullptr;
    NoticeBox* _due = nullptr;
};
