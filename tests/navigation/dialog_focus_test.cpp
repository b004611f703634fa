#include "core/models/app_update_model.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/date_range_picker_dialog.h"
#include "features/category/presentation/dialogs/category_form_dialog.h"
#include "features/dues/presentation/dialogs/settle_due_dialog.h"
#include "features/dues/presentation/models/dues_table_model.h"
#include "features/godown/presentation/dialogs/godown_form_dialog.h"
#include "features/gst/data/sale_billing.h"
#include "features/inventory/presentation/dialogs/stock_adjustment_dialog.h"
#include "features/ledger/presentation/dialogs/journal_entry_dialog.h"
#include "features/partnership/data/partner_transfer.h"
#include "features/partnership/presentation/dialogs/accept_transfer_dialog.h"
#include "features/partnership/presentation/dialogs/partner_stock_detail_dialog.h"
#include "features/partnership/presentation/dialogs/reject_transfer_dialog.h"
#include "features/partnership/presentation/widgets/transfer_stock_sheet.h"
#include "features/party/presentation/dialogs/party_form_dialog.h"
#include "features/party/presentation/models/party_kind.h"
#include "features/pos/data/sale_receipt.h"
#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"
#include "features/pos/presentation/dialogs/pos_held_sales_dialog.h"
#include "features/pos/presentation/dialogs/receipt_dialog.h"
#include "features/product/presentation/dialogs/batch_form_dialog.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "features/purchase/data/purchase_with_details.h"
#include "features/purchase/presentation/dialogs/purchase_form_dialog.h"
#include "features/purchase/presentation/dialogs/purchase_items_dialog.h"
#include "features/purchase/presentation/models/purchase_table_model.h"
#include "features/sales/data/sale_with_details.h"
#include "features/sales/presentation/dialogs/sale_detail_dialog.h"
#include "features/sales/presentation/dialogs/sales_return_dialog.h"
#include "features/settings/presentation/dialogs/app_update_dialog.h"
#include "features/settings/presentation/dialogs/shortcut_edit_dialog.h"
#include "features/unit/presentation/dialogs/unit_form_dialog.h"
#include "navigation/shell_fixture.h"
#include "support/open_list.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QWindow>

#include <functional>

namespace {
// Whether typed text lands in `widget`.
bool takesText(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// The text-taking control a reader meets first: the top-most, then the left-most, of those shown.
QWidget* topmostField(QDialog* dialog) {
    QWidget* best = nullptr;
    QPoint bestAt;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!takesText(widget) || !widget->isVisibleTo(dialog) || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        const QPoint at = widget->mapTo(dialog, QPoint(0, 0));
        if (!best || at.y() < bestAt.y() || (at.y() == bestAt.y() && at.x() < bestAt.x())) {
            best = widget;
            bestAt = at;
        }
    }
    return best;
}

QString describe(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    return QString::fromLatin1(widget->metaObject()->className()) +
           (widget->objectName().isEmpty() ? QString() : QLatin1Char(' ') + widget->objectName());
}

class DialogFocusTest : public ShellFixture {};

struct Case {
    const char* name;
    std::function<QDialog*(QWidget* parent)> make;
    // Where the cursor starts when it is not the top-most field (a dialog with a chosen field).
    std::function<QWidget*(QDialog*)> expected = nullptr;
};

SaleWithDetails oneLineSale() {
    SaleWithDetails sale;
    sale.sale.id = QStringLiteral("S1");
    sale.sale.invoiceNumber = QStringLiteral("INV-1");
    SaleItemWithProduct line;
    line.item.id = QStringLiteral("L1");
    line.item.productId = QStringLiteral("P1");
    line.item.quantity = 3;
    line.item.unitPrice = 50;
    line.item.subtotal = 150;
    line.productName = QStringLiteral("Green Tea 100g");
    sale.items = {line};
    return sale;
}

Product tea() {
    Product product;
    product.id = QStringLiteral("P1");
    product.name = QStringLiteral("Green Tea 100g");
    ProductBatch batch;
    batch.id = QStringLiteral("B1");
    batch.batchNumber = QStringLiteral("b1");
    batch.currentStock = 10;
    product.batches = {batch};
    return product;
}
} // namespace

// Every dialog opens with the cursor in its first field, so typing starts at once; a dialog without
// fields has a button of its own in focus. The keys go to the dialog even when the window under it
// was the active one when it opened (a window manager that leaves the focus where it was).
TEST_F(DialogFocusTest, EveryDialogOpensWithTheCursorInItsFirstField) {
    AppTheme::apply(*qApp, ThemeMode::light); // the drop-downs' list rows come from the theme
    QWidget window;
    showActive(window, 1366, 768);
    PartnerTransfer transfer;
    transfer.id = QStringLiteral("T1");
    transfer.product_name = QStringLiteral("Green Tea 100g");
    transfer.quantity = 4;
    DueRow due;
    due.billId = QStringLiteral("S1");
    due.invoiceNumber = QStringLiteral("INV-1");
    due.partyName = QStringLiteral("Asha");
    due.total = 500;
    due.due = 200;
    PurchaseTableModel purchaseFormat;
    const ShortcutCommand command = registry->get<ShortcutProvider>().commands().first();

    const Case cases[] = {
        {"category form", [](QWidget* p) { return new CategoryFormDialog(std::nullopt, p); }},
        {"unit form", [](QWidget* p) { return new UnitFormDialog(std::nullopt, p); }},
        {"godown form",
         [](QWidget* p) {
             return new GodownFormDialog(
                 std::nullopt, [] { return QStringLiteral("G1"); }, p);
         }},
        {"product form", [](QWidget* p) { return new ProductFormDialog(std::nullopt, p); }},
        {"batch form", [](QWidget* p) { return new BatchFormDialog(tea(), p); }},
        {"customer form",
         [](QWidget* p) {
             return new PartyFormDialog(
                 PartyKind::customer(), std::nullopt,
                 [](const PartyFields&) { return std::optional<QString>(); }, p);
         }},
        {"supplier form",
         [](QWidget* p) {
             return new PartyFormDialog(
                 PartyKind::supplier(), std::nullopt,
                 [](const PartyFields&) { return std::optional<QString>(); }, p);
         }},
        {"journal entry",
         [](QWidget* p) {
             return new JournalEntryDialog(QStringLiteral("JV-1"), QDate(2026, 5, 15), QStringLiteral("₹"),
                                           p);
         }},
        {"stock adjustment",
         [](QWidget* p) {
             return new StockAdjustmentDialog([](const QString&, int) { return QList<Product>(); },
                                              [](const StockAdjustment&) { return std::optional<QString>(); },
                                              p);
         }},
        {"purchase form",
         [this](QWidget* p) {
             return new PurchaseFormDialog(registry->get<SupplierProvider>(),
                                           registry->get<ProductProvider>(), QStringLiteral("₹"), p);
         }},
        {"settle due", [&](QWidget* p) { return new SettleDueDialog(true, due, QStringLiteral("₹"), p); }},
        {"sales return",
         [](QWidget* p) {
             return new SalesReturnDialog(
                 oneLineSale(), {}, std::nullopt, QStringLiteral("₹"),
                 [](const QList<SalesReturnDraftItem>&, const QString&) { return std::optional<QString>(); },
                 p);
         }},
        {"accept transfer",
         [&](QWidget* p) {
             return new AcceptTransferDialog(registry->get<PartnerProvider>(), transfer, QStringLiteral("₹"),
                                             p);
         }},
        {"reject transfer",
         [&](QWidget* p) { return new RejectTransferDialog(registry->get<PartnerProvider>(), transfer, p); }},
        {"transfer sheet",
         [this](QWidget* p) { return new TransferStockSheet(registry->get<PartnerProvider>(), p); }},
        {"shortcut editor", [&](QWidget* p) { return new ShortcutEditDialog(p, command); }},
        {"date range",
         [](QWidget* p) {
             return new DateRangePickerDialog(QStringLiteral("Select Custom Report Date Range"),
                                              QDate(2020, 1, 1), QDate(2035, 1, 1), p);
         }},
        {"batch chooser",
         [this](QWidget* p) {
             return new PosBatchSelectorDialog(tea(), registry->get<PosProvider>(), QStringLiteral("₹"), 1,
                                               p);
         }},
        // Without fields: the cursor is on a button of the dialog.
        {"sale detail",
         [](QWidget* p) {
             return new SaleDetailDialog(oneLineSale(), SaleBilling{}, QStringLiteral("₹"), p);
         }},
        {"purchase lines",
         [&](QWidget* p) { return new PurchaseItemsDialog(PurchaseWithDetails(), purchaseFormat, p); }},
        {"transfer record",
         [&](QWidget* p) { return new PartnerStockDetailDialog(QStringLiteral("₹"), transfer, p); }},
        {"held sales",
         [this](QWidget* p) {
             return new PosHeldSalesDialog(registry->get<PosProvider>(), QStringLiteral("₹"), p);
         }},
        {"receipt", [](QWidget* p) { return new ReceiptDialog(SaleReceipt(), QStringLiteral("₹"), p); }},
        {"confirmation",
         [](QWidget* p) {
             return new AppConfirmDialog(p, QStringLiteral("Clear Cart?"), QStringLiteral("All items go."),
                                         QStringLiteral("Clear"), Qt::red,
                                         []() -> QCoro::Task<void> { co_return; });
         }},
        {"update",
         [](QWidget* p) { return new AppUpdateDialog(p, QStringLiteral("1.0.0"), AppUpdateModel()); }},
    };

    QString table = QStringLiteral("| dialog | title bar | focus on open |\n|---|---|---|\n");
    int dropDowns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QDialog* dialog = c.make(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        // The window manager keeps the keyboard with the window under the dialog.
        window.activateWindow();
        settle();
        QTest::qWait(20);

        EXPECT_EQ(QGuiApplication::focusWindow(), dialog->windowHandle());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(dialog->isAncestorOf(focus)) << describe(focus).toStdString();
        QWidget* first = topmostField(dialog);
        QWidget* expected = c.expected ? c.expected(dialog) : first;
        if (expected) {
            EXPECT_EQ(focus, expected)
                << describe(focus).toStdString() << " instead of " << describe(expected).toStdString();
            // A key typed goes into that field.
            if (auto* line = qobject_cast<QLineEdit*>(focus); line && !line->isReadOnly()) {
                const QString before = line->text();
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_7);
                EXPECT_NE(line->text(), before);
            }
        } else {
            // A button, or the view that scrolls what the dialog shows.
            EXPECT_TRUE(qobject_cast<QAbstractButton*>(focus) || qobject_cast<QAbstractScrollArea*>(focus))
                << describe(focus).toStdString();
        }
        // Each of its drop-downs opens showing all its entries, or eight of a longer list.
        for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->count() < 2)
                continue;
            ++dropDowns;
            EXPECT_GE(OpenList::rowsOnOpening(box), qMin(box->count(), 8))
                << describe(box).toStdString() << " of " << box->count();
        }
        const QString title = dialog->windowTitle();
        EXPECT_FALSE(title.isEmpty());
        EXPECT_NE(title, QStringLiteral("tembro_retail_erp"));
        table += QStringLiteral("| %1 | %2 | %3 |\n").arg(QLatin1String(c.name), title, describe(focus));
        delete dialog;
        settle();
    }
    EXPECT_GE(dropDowns, 5);
    QDir().mkpath(QStringLiteral(RETAIL_BINARY_DIR "/screenshots"));
    QFile file(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/dialog_focus.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream(&file) << table;
}
