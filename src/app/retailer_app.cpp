#include "app/retailer_app.h"

#include "app/termination_signal_handler.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/providers/shortcut_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_transition.h"
#include "core/utils/count_text.h"
#include "core/widgets/app_confirm_dialog.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/godown/presentation/providers/godown_provider.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/purchase/presentation/providers/purchase_provider.h"
#include "features/reports/presentation/providers/reports_provider.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/supplier/presentation/providers/supplier_provider.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/unit/presentation/providers/unit_provider.h"
#include "navigation/route_stack.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QStackedLayout>

namespace {
const QSize kDefaultSize(1280, 720);
// Room for a window manager's frame, which the window's own geometry leaves out: the title bar above,
// a border on the other sides.
constexpr int kTitleBarAllowance = 40;
constexpr int kBorderAllowance = 8;
} // namespace

RetailerApp::RetailerApp(QWidget* parent) : QWidget(parent), _layout(new QStackedLayout(this)) {
    // Window managers name a window without a title of its own (and a dialog's owner) by this, not by
    // the launcher's file name.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tembro Razado RUR"));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    if (const QScreen* shown = screen()) {
        const Placement placement = initialPlacement(shown->availableGeometry());
        setGeometry(placement.geometry);
        _opensMaximised = placement.maximised;
    } else {
        resize(kDefaultSize);
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    registerStateHolders();

    SettingsProvider& settings = _registry.get<SettingsProvider>();
    connect(&settings, &SettingsProvider::changed, this, &RetailerApp::applyTheme);
    applyTheme();

    // The home route: the sign-in gate, without an initial route.
    auto* routes = new RouteStack(this);
    routes->pushNamed(QStringLiteral("/"));
    _layout->addWidget(routes);
}

RetailerApp::Placement RetailerApp::initialPlacement(const QRect& available) {
    const QRect client =
        available.adjusted(kBorderAllowance, kTitleBarAllowance, -kBorderAllowance, -kBorderAllowance);
    QRect placed(QPoint(), kDefaultSize.boundedTo(client.size()));
    placed.moveCenter(client.center());
    // Only with room to spare: a window whose frame just fills the free area (1280×720 on a 1366×768
    // screen) was put partly off the screen by the window manager.
    const bool roomy = client.width() > kDefaultSize.width() && client.height() > kDefaultSize.height();
    return {placed, !roomy};
}

void RetailerApp::showPlaced() {
    if (_opensMaximised)
        showMaximized();
    else
        show();
}

RetailerApp::~RetailerApp() {
    // The views first: their destructors may still reach the holders.
    while (QWidget* view = _layout->currentWidget())
        delete view;
}

RouteStack* RetailerApp::routes() const {
    return qobject_cast<RouteStack*>(_layout->currentWidget());
}

void RetailerApp::registerStateHolders() {
    // In this order; a holder joins with one line once its feature exists.
    _registry.add<AuthProvider>();
    _registry.add<NavigationProvider>();
    _registry.add<SettingsProvider>();
    _registry.add<ShortcutProvider>();
    _registry.add<SyncProvider>();
    _registry.add<DashboardProvider>();
    _registry.add<CategoryProvider>();
    _registry.add<UnitProvider>();
    _registry.add<ProductProvider>();
    _registry.add<CustomerProvider>();
    _registry.add<SupplierProvider>();
    _registry.add<GodownProvider>();
    _registry.add<InventoryProvider>();
    _registry.add<PosProvider>();
    _registry.add<PurchaseProvider>();
    _registry.add<SalesProvider>();
    _registry.add<LedgerProvider>();
    _registry.add<DuesProvider>();
    _registry.add<ReportsProvider>();
    _registry.add<PartnerProvider>();
}

bool RetailerApp::event(QEvent* event) {
    if (event->type() == QEvent::ThemeChange)
        applyTheme();
    return QWidget::event(event);
}

void RetailerApp::closeEvent(QCloseEvent* event) {
    const PosProvider* pos = _registry.existing<PosProvider>();
    const qsizetype lines = pos ? pos->cartItems().size() : 0;
    const qsizetype held = pos ? pos->heldSales().size() : 0;
    if (_closeConfirmed || (lines == 0 && held == 0) || TerminationSignalHandler::isTerminating()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    // Asked once: a second Alt+F4 while the question is up changes nothing.
    if (const auto* asking = findChild<AppConfirmDialog*>(QStringLiteral("close_with_bills"));
        asking && asking->isVisible())
        return;
    QStringList open;
    if (lines > 0)
        open << QStringLiteral("the bill in the cart (%1)").arg(CountText::of(lines, QStringLiteral("line")));
    if (held > 0)
        open << CountText::of(held, QStringLiteral("held bill"));
    QPointer<RetailerApp> self(this);
    auto* question = new AppConfirmDialog(
        this, QStringLiteral("Close with Open Bills?"),
        QStringLiteral("Bills are kept only while the program runs: closing it now loses %1.")
            .arg(open.join(QStringLiteral(" and "))),
        QStringLiteral("Close and Lose Them"), AppTheme::current().color(AppTheme::ColorRole::error),
        AppConfirmDialog::now([self] {
            if (!self)
                return;
            self->_closeConfirmed = true;
            self->close();
        }));
    question->setObjectName(QStringLiteral("close_with_bills"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->open();
}

void RetailerApp::applyTheme() {
    // Every display preference notifies; only a change of the resolved look re-styles the program.
    const bool dark = AppTheme::resolvesToDark(_registry.get<SettingsProvider>().themeMode());
    if (static_cast<int>(dark) == _appliedDark)
        return;
    // The first theme of the run is not animated; later changes fade over the window as it was.
    if (_appliedDark >= 0)
        ThemeTransition::start(this);
    _appliedDark = dark;
    AppTheme::apply(*qApp, dark ? ThemeMode::dark : ThemeMode::light);
}
