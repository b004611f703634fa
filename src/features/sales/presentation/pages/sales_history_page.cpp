/*
 * Shows sales invoices and sales returns on two tabs and opens the detail and return dialogs for
 * an invoice. Every change of the sales or settings provider runs follow(), which passes the
 * currency symbol and the counts on to the models, tabs and views. Requests come back from the
 * invoices view as sale ids; openedSale() turns an id into a full sale before either dialog is
 * built. The return dialog submits through a callback that records the return, refreshes the
 * affected products and reports success.
 */
#include "features/sales/presentation/pages/sales_history_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/sales/presentation/dialogs/sale_detail_dialog.h"
#include "features/sales/presentation/dialogs/sales_return_dialog.h"
#include "features/sales/presentation/models/sales_invoice_table_model.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/sales/presentation/widgets/sales_invoices_view.h"
#include "features/sales/presentation/widgets/sales_returns_view.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// These keys tie a tab to its count: follow() must use the same ones the tabs were added with.
const QString kInvoices = QStringLiteral("invoices");
const QString kReturns = QStringLiteral("returns");
} // namespace

SalesHistoryPage::SalesHistoryPage(QWidget* parent)
    : QWidget(parent), _sales(StateHolderRegistry::current().get<SalesProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()), _tabs(new TabBarWithCounts(this)),
      _stack(new QStackedWidget(this)), _invoices(new SalesInvoicesView(_sales)),
      _returns(new SalesReturnsView(_sales)) {
    setObjectName(QStringLiteral("sales_history_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    _tabs->addKeyedTab(kInvoices, QStringLiteral("Sales Invoices"));
    _tabs->addKeyedTab(kReturns, QStringLiteral("Sales Returns"));
    _tabs->setTabIcon(0, AppIcons::icon(QStringLiteral("receipt_long"), QColor(0xFF2563EB)));
    _tabs->setTabIcon(1, AppIcons::icon(QStringLiteral("assignment_return"), QColor(0xFFEA580C)));
    layout->addWidget(_tabs);
    // The pages must be added in the order of the tabs, since the tab's index is used directly as
    // the stack's index. Adding them also hands their ownership to the stack, as they were created
    // without a parent.
    _stack->addWidget(_invoices);
    _stack->addWidget(_returns);
    layout->addWidget(_stack, 1);
    // Connected only after both pages are in the stack: a QTabBar emits currentChanged when its
    // first tab is added, and currentWidget() would still be null then.
    connect(_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        _stack->setCurrentIndex(tab);
        _stack->currentWidget()->setFocus();
    });
    connect(_invoices, &SalesInvoicesView::viewRequested, this,
            [this](const QString& id) { showSaleDetails(id); });
    connect(_invoices, &SalesInvoicesView::returnRequested, this,
            [this](const QString& id) { showReturnDialog(id); });
    connect(&_sales, &SalesProvider::changed, this, &SalesHistoryPage::follow);
    connect(&_settings, &SettingsProvider::changed, this, &SalesHistoryPage::follow);
    setFocusProxy(_invoices);
    // The history is long: it is read again on show only when a sale was billed meanwhile.
    BusinessDataHub::instance().showsHolder(this, &_sales, BusinessDataHub::OnShow::ifStale);
    // The signals report later changes only, so the first symbol, counts and view state are set by
    // hand.
    follow();
}

void SalesHistoryPage::follow() {
    const QString symbol = _settings.currencySymbol();
    // The models get the symbol before the views follow, so whatever the views read from them is
    // already in the current currency.
    _sales.invoiceModel()->setCurrencySymbol(symbol);
    _sales.returnModel()->setCurrencySymbol(symbol);
    // The counts keep the last lists while a load runs.
    if (!_sales.isLoading()) {
        _tabs->setCount(kInvoices, _sales.totalInvoicesCount());
        _tabs->setCount(kReturns, _sales.totalSalesReturnsCount());
    }
    _invoices->follow(symbol);
    _returns->follow(symbol);
}

std::optional<SaleWithDetails> SalesHistoryPage::openedSale(const QString& saleId) {
    // A sale that is not in the invoice model is passed over without a message; only a failed read
    // of a listed one is reported. Callers must handle an empty result in both cases.
    if (_sales.invoiceModel()->rowOf(saleId) < 0)
        return std::nullopt;
    QString error;
    std::optional<SaleWithDetails> sale = _sales.opened(saleId, &error);
    if (!sale)
        SnackBar::show(this, error, SnackBar::Kind::failure, 4000);
    return sale;
}

SaleDetailDialog* SalesHistoryPage::showSaleDetails(const QString& saleId) {
    const std::optional<SaleWithDetails> sale = openedSale(saleId);
    if (!sale)
        return nullptr;
    QString error;
    // Both the sale and its billing must be read before a dialog is created, so a failure leaves
    // nothing half open and the caller gets null.
    const std::optional<SaleBilling> billing = _sales.billingOf(sale->sale, &error);
    if (!billing) {
        SnackBar::show(this, error, SnackBar::Kind::failure, 4000);
        return nullptr;
    }
    auto* dialog = new SaleDetailDialog(*sale, *billing, _settings.currencySymbol(), this);
    // The dialog deletes itself on closing, and open() returns at once, so the returned pointer is
    // good only while the dialog is open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The return opens over the detail, which stays open under it.
    connect(dialog, &SaleDetailDialog::returnRequested, this,
            [this, dialog](const QString& id) { showReturnDialog(id, dialog); });
    dialog->open();
    return dialog;
}

SalesReturnDialog* SalesHistoryPage::showReturnDialog(const QString& saleId, QWidget* over) {
    const std::optional<SaleWithDetails> sale = openedSale(saleId);
    if (!sale)
        return nullptr;
    // A failed read does not stop the return: the error travels with the quantities into the
    // dialog, which reports it.
    const SalesProvider::ReturnedQuantities returned = _sales.getReturnedQuantitiesForSale(saleId);
    // The callback is kept by the dialog, so it holds a guarded pointer that turns null once the
    // page is destroyed, and checks it before touching the provider.
    QPointer<SalesHistoryPage> self(this);
    auto onSubmit = [self, saleId](const QList<SalesReturnDraftItem>& items,
                                   const QString& remarks) -> std::optional<QString> {
        if (!self)
            return QStringLiteral("The sales screen was closed.");
        const std::optional<SalesReturn> note = self->_sales.submitReturn(items, remarks, saleId);
        // An empty optional means success to the dialog, so a refusal must return a string even
        // when the provider gives no reason; value_or() turns that case into an empty text.
        if (!note)
            return self->_sales.error().value_or(QString());
        // The catalogue reads only the restocked products again.
        if (auto* products = StateHolderRegistry::current().existing<ProductProvider>()) {
            // Ids are collected from every submitted line whatever its condition, so a product
            // returned on two lines is listed twice.
            QStringList returned;
            for (const SalesReturnDraftItem& item : items)
                returned << item.saleItem.productId;
            products->refreshProducts(returned);
        }
        SnackBar::show(
            self, QStringLiteral("Return ") + note->returnNumber + QStringLiteral(" processed successfully!"),
            SnackBar::Kind::success);
        return std::nullopt;
    };
    // The symbol follows the same rule as the invoice list: the sale's own, else the setting's.
    // Opened from the detail dialog, the return becomes its child and so cannot outlive it;
    // otherwise the page is the parent.
    auto* dialog = new SalesReturnDialog(
        *sale, returned.bySaleItem, returned.error,
        SalesInvoiceTableModel::symbolOf(sale->sale.currencySymbol, _settings.currencySymbol()),
        std::move(onSubmit), over ? over : this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
