/*
 * Shows the stock movement log and keeps it in step with the inventory state holder. The
 * constructor hands the holder's one movement model to both the table and the card list, so the
 * two views cannot list different rows. After that, control runs one way: the holder emits
 * changed, and follow() reads the filter, the figures and the loading or error state back from it.
 * Retry, the type chips and the adjustment dialog only call into the holder, and their results
 * return by that same signal.
 */
#include "features/inventory/presentation/pages/inventory_page.h"

#include "core/providers/business_data_hub.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/list_page_frame.h"
#include "features/inventory/data/stock_adjustment.h"
#include "features/inventory/presentation/dialogs/stock_adjustment_dialog.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/inventory/presentation/widgets/inventory_desktop_table.h"
#include "features/inventory/presentation/widgets/inventory_header.h"
#include "features/inventory/presentation/widgets/inventory_kpi_summary.h"
#include "features/inventory/presentation/widgets/inventory_movement_card_delegate.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/providers/product_provider.h"

#include <QPointer>
#include <QVBoxLayout>

// The holder reference is bound first because the header and the table are built from it. The
// lambda given to the header captures the page but runs only on a click, when the page is
// complete.
InventoryPage::InventoryPage(QWidget* parent)
    : QWidget(parent), _inventory(StateHolderRegistry::current().get<InventoryProvider>()),
      _frame(new ListPageFrame(this)), _kpis(new InventoryKpiSummary),
      _header(new InventoryHeader(_inventory, [this] { showAdjustmentDialog(); })),
      _table(new InventoryDesktopTable(_inventory.movementModel())),
      _cards(new CardListView(InventoryMovementCardDelegate::cardLayout())) {
    setObjectName(QStringLiteral("inventory_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    // The figures first, then the search, the button and the chips.
    auto* top = new QWidget;
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(_kpis);
    column->addWidget(_header);
    _frame->setHeader(top);

    _cards->setObjectName(QStringLiteral("inventory_cards"));
    _cards->setCardDelegate(new InventoryMovementCardDelegate(_cards));
    _cards->setModel(_inventory.movementModel());
    _frame->setViews(_table, _cards);
    _frame->emptyState()->setIcon(QStringLiteral("history"));
    _frame->setEmptyTexts(
        QStringLiteral("No stock movements recorded yet"),
        QStringLiteral("Inventory movements from purchases, sales, and adjustments will appear here."));
    _frame->setLoadingText(QStringLiteral("Loading inventory movements..."));
    connect(_frame, &ListPageFrame::retryRequested, this, [this] { _inventory.loadMovements(); });
    connect(&_inventory, &InventoryProvider::changed, this, &InventoryPage::follow);
    // Bills written while another screen was shown come in when this one is.
    BusinessDataHub::instance().showsHolder(this, &_inventory);
    setFocusProxy(_header);
    // The signal only reports later changes, so the page is brought up to the holder's present
    // state once by hand.
    follow();
}

// Loading is tested first, then an error, then an empty list; the first that holds decides what
// the frame shows.
void InventoryPage::follow() {
    _header->follow();
    // Returning here leaves the figures of the last list standing, while the header already marks
    // the newly chosen filter.
    if (_inventory.isLoading()) {
        _frame->setState(ListPageFrame::State::loading);
        return;
    }
    // The figures cover the listed movements only. A purchase of 10 and a sale of 4 give 2
    // movements, 10 inward, 4 outward and 0 adjustments.
    _kpis->setFigures(int(_inventory.movements().size()), _inventory.totalInwardQty(),
                      _inventory.totalOutwardQty(), _inventory.totalAdjustmentsCount());
    // A failed load keeps the previous movements, so the error has to be tested before the list;
    // otherwise old rows would pass for a fresh result.
    if (_inventory.error())
        _frame->showError(*_inventory.error());
    else if (_inventory.movements().isEmpty())
        _frame->setState(ListPageFrame::State::empty);
    else
        _frame->setState(ListPageFrame::State::content);
}

StockAdjustmentDialog* InventoryPage::showAdjustmentDialog() {
    // The pointer turns null when the page is destroyed, so a submit callback that runs later
    // answers with a text instead of reaching for the holder.
    QPointer<InventoryPage> self(this);
    auto* dialog = new StockAdjustmentDialog(
        [](const QString& text, int limit) { return ProductRepository().lookup(text, limit); },
        [self](const StockAdjustment& adjustment) -> std::optional<QString> {
            if (!self)
                return QStringLiteral("The stock screen was closed.");
            // A refusal returns a text even when the holder has none to give, because an empty
            // optional is the answer for success.
            if (!self->_inventory.submitAdjustment(adjustment))
                return self->_inventory.error().value_or(QString());
            // The catalogue shows batch stock: the adjusted product is read again if a screen holds it.
            if (auto* products = StateHolderRegistry::current().existing<ProductProvider>())
                products->refreshProducts({adjustment.productId});
            return std::nullopt;
        },
        this);
    // The dialog deletes itself when closed, so the returned pointer is good only until then.
    // open() does not wait for the user, and the caller gets the dialog while it is still showing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
