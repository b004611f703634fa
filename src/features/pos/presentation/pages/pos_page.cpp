/*
 * Builds the cashier's screen in two layouts, catalogue beside cart or both behind tabs, and moves
 * one cart panel between them as the width changes. The bill, products, settings and shortcuts
 * live in providers; changes of the bill or the settings lead to refresh, which writes counts,
 * total and currency symbol into the widgets. A checkout, by button or key, runs through
 * handleCheckout, which submits the sale and hands over to afterSale for the stock and the
 * receipt. Keys arrive through a handler registered with GlobalKeyHandlers for the page's
 * lifetime.
 */
#include "features/pos/presentation/pages/pos_page.h"

#include "core/models/shortcut_command.h"
#include "core/providers/settings_provider.h"
#include "core/providers/shortcut_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/utils/count_text.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/data_table.h"
#include "core/widgets/dialog_focus.h"
#include "core/widgets/focus_road.h"
#include "core/widgets/held_keys.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/gst/presentation/widgets/gst_registration_notice.h"
#include "features/pos/data/sale_receipt_repository.h"
#include "features/pos/presentation/dialogs/receipt_dialog.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_cart_panel.h"
#include "features/pos/presentation/widgets/pos_catalog_desktop_table.h"
#include "features/pos/presentation/widgets/pos_catalog_grid.h"
#include "features/pos/presentation/widgets/pos_colors.h"
#include "features/product/presentation/providers/product_provider.h"
#include "navigation/global_key_handlers.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

// The providers are held by reference, so they must outlive the page.
PosPage::PosPage(QWidget* parent)
    : QWidget(parent), _pos(StateHolderRegistry::current().get<PosProvider>()),
      _products(StateHolderRegistry::current().get<ProductProvider>()),
      _settings(StateHolderRegistry::current().get<SettingsProvider>()),
      _shortcuts(StateHolderRegistry::current().get<ShortcutProvider>()) {
    setObjectName(QStringLiteral("pos_page"));
    const AppTheme theme = AppTheme::of(this);

    _table = new PosCatalogDesktopTable(_products, _pos, this);
    _grid = new PosCatalogGrid(_products, _pos, this);
    // The panel gets the checkout as a callback, so its button takes the same path as the keys. It
    // belongs to neither layout yet; applyLayout gives it its place.
    _cart = new PosCartPanel(
        _pos, [this] { handleCheckout(); }, this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    _layouts = new QStackedWidget(this);
    root->addWidget(_layouts);

    // Wide: catalogue (3 parts), a one-pixel divider, the cart (2 parts). A missing GST registration is
    // told over the catalogue, so the cart keeps its full height down to its Complete Sale button.
    _wideView = new QWidget(_layouts);
    auto* row = new QHBoxLayout(_wideView);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* catalogue = new QWidget(_wideView);
    auto* catalogueColumn = new QVBoxLayout(catalogue);
    catalogueColumn->setContentsMargins(0, 0, 0, 0);
    catalogueColumn->setSpacing(0);
    catalogueColumn->addWidget(new GstRegistrationNotice(catalogue));
    catalogueColumn->addWidget(_table, 1);
    row->addWidget(catalogue, 3);
    _divider = new QFrame(_wideView);
    _divider->setFrameShape(QFrame::VLine);
    _divider->setFixedWidth(1);
    row->addWidget(_divider);
    _cartSlotWide = new QWidget(_wideView);
    auto* slot = new QVBoxLayout(_cartSlotWide);
    slot->setContentsMargins(0, 0, 0, 0);
    // With the 3 to 2 stretch a page 1001 pixels wide gives about 600 to the catalogue and 400 to
    // the cart, as far as their minimum sizes allow.
    row->addWidget(_cartSlotWide, 2);
    _layouts->addWidget(_wideView);

    // Narrow: tabs, then the grid or the cart, and the bar that leads to the cart.
    _narrowView = new QWidget(_layouts);
    auto* column = new QVBoxLayout(_narrowView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new GstRegistrationNotice(_narrowView));
    _tabs = new QTabBar(_narrowView);
    _tabs->setObjectName(QStringLiteral("pos_tabs"));
    _tabs->setExpanding(true);
    _tabs->setUsesScrollButtons(false);
    _tabs->addTab(
        AppIcons::icon(QStringLiteral("grid_view"), theme.color(AppTheme::ColorRole::primaryText), 18),
        QStringLiteral("Product Catalog"));
    _tabs->addTab(
        AppIcons::icon(QStringLiteral("shopping_cart"), theme.color(AppTheme::ColorRole::primaryText), 18),
        QStringLiteral("Cart (0)"));
    column->addWidget(_tabs);
    _narrowStack = new QStackedWidget(_narrowView);
    // Only the grid goes in here, at index 0. The cart joins behind it in applyLayout at index 1,
    // so the stack's indexes match those of the tabs.
    _narrowStack->addWidget(_grid);
    column->addWidget(_narrowStack, 1);
    _bottomBar = new QFrame(_narrowView);
    _bottomBar->setObjectName(QStringLiteral("pos_bottom_bar"));
    auto* bar = new QHBoxLayout(_bottomBar);
    bar->setContentsMargins(16, 8, 16, 8);
    _bottomCount = new QLabel(_bottomBar);
    _bottomCount->setTextFormat(Qt::PlainText);
    bar->addWidget(_bottomCount);
    _bottomTotal = new QLabel(_bottomBar);
    _bottomTotal->setTextFormat(Qt::PlainText);
    QFont totalFont = theme.textStyle(AppTheme::TextRole::titleMedium).font();
    totalFont.setBold(true);
    _bottomTotal->setFont(totalFont);
    _bottomTotal->setStyleSheet(QStringLiteral("color: %1;").arg(PosColors::accent().name()));
    bar->addWidget(_bottomTotal, 1);
    // The doubled ampersand shows as a single one; written once it would mark a keyboard mnemonic.
    auto* viewCart = new QPushButton(AppIcons::icon(QStringLiteral("shopping_bag"), Qt::white, 18),
                                     QStringLiteral("View Cart && Pay"), _bottomBar);
    viewCart->setObjectName(QStringLiteral("pos_view_cart"));
    viewCart->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; "
                                           "padding: 8px 14px; font-weight: 600; }")
                                .arg(PosColors::success().name()));
    connect(viewCart, &QPushButton::clicked, this, [this] {
        // The tab changes first: its signal brings the cart to the front, so the focus then goes
        // to a field that is on show.
        _tabs->setCurrentIndex(1);
        // The button goes with the catalogue's tab; the keyboard goes on to the bill.
        _cart->customerChoice()->setFocus(Qt::OtherFocusReason);
    });
    bar->addWidget(viewCart);
    column->addWidget(_bottomBar);
    _layouts->addWidget(_narrowView);

    // Tab changes by hand and from code both pass here; refresh is needed because the bottom bar
    // shows only on the catalogue's tab.
    connect(_tabs, &QTabBar::currentChanged, this, [this](int index) {
        _narrowStack->setCurrentIndex(index);
        refresh();
    });
    connect(&_pos, &PosProvider::changed, this, &PosPage::refresh);
    connect(&_settings, &SettingsProvider::changed, this, &PosPage::refresh);
    connect(&_shortcuts, &ShortcutProvider::changed, this, &PosPage::showKeyHints);
    connect(_table, &PosCatalogDesktopTable::lineQuantityTyped, _cart, &PosCartPanel::setCurrentLineQuantity);
    connect(_table, &PosCatalogDesktopTable::lineStepRequested, _cart, &PosCartPanel::stepCurrentLine);
    connect(_grid, &PosCatalogGrid::lineQuantityTyped, _cart, &PosCartPanel::setCurrentLineQuantity);
    // The cashier's road: find the product (a narrow window's cards, then its way to the cart), the
    // cart's own buttons, the customer, the lines (+ − Delete on the current one), how the bill is
    // paid, then complete it. Shift+Tab walks back and stops at the search.
    auto* road =
        new FocusRoad(QList<QWidget*>{_table->searchField(), _table->table(), _grid->searchField(),
                                      _grid->grid(), viewCart, _cart->heldButton(), _cart->holdButton(),
                                      _cart->clearButton(), _cart->customerChoice(), _cart->lines(),
                                      _cart->paymentChoice(), _cart->discountField(), _cart->paidField(),
                                      _cart->fullPaidButton(), _cart->checkoutButton()},
                      this);
    connect(_cart, &PosCartPanel::searchResumes, this, &PosPage::resumeTyping);
    connect(_grid, &PosCatalogGrid::tabbedPast, road,
            [this, road](bool forward) { road->leave(_grid->grid(), forward); });
    showKeyHints();

    // The handler captures the page, so its id is kept and the destructor removes it; otherwise it
    // could be called for a page that is gone.
    _keyHandlerId =
        GlobalKeyHandlers::instance().add([this](QKeyEvent* event) { return handlePosKeyEvent(event); });
    setFocusProxy(_table->searchField());
    // After a receipt, a batch choice, the held bills or any other dialog the next bill is typed at
    // once.
    DialogFocus::returnToFocusProxy(this);
    // These three come last because they write to widgets created above.
    applyTheme(theme);
    applyLayout();
    refresh();
}

PosPage::~PosPage() {
    GlobalKeyHandlers::instance().remove(_keyHandlerId);
}

QString PosPage::currencySymbol() const {
    return SettingsProvider::resolveCurrencySymbol(_settings.currencyOption());
}

void PosPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (AppTheme::followsChange(event, _dark))
        applyTheme(AppTheme::current());
}

void PosPage::applyTheme(const AppTheme& theme) {
    // changeEvent hands this value to AppTheme::followsChange, so it has to tell which theme the
    // colours below were last taken from.
    _dark = theme.isDark();
    const QString divider = theme.color(AppTheme::ColorRole::divider).name();
    _divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(divider));
    // The selector by object name keeps the background and border on the bar itself, off the
    // labels and the button inside it.
    _bottomBar->setStyleSheet(QStringLiteral("#pos_bottom_bar { background: %1; border-top: 1px solid %2; }")
                                  .arg(theme.color(AppTheme::ColorRole::surfaceContainer).name(), divider));
    _bottomCount->setStyleSheet(
        QStringLiteral("color: %1;").arg(theme.color(AppTheme::ColorRole::hint).name()));
}

void PosPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void PosPage::applyLayout() {
    const bool wide = width() >= wideWidth;
    // The cart is in neither place only before the first call. That call must go through even when
    // the width already agrees with _wide, or the cart would stay outside both layouts.
    const bool first = _cart->parentWidget() != _cartSlotWide && _narrowStack->indexOf(_cart) < 0;
    if (wide == _wide && !first)
        return;
    _wide = wide;
    // What the cashier typed in the search goes along to the other layout's search.
    SearchField* typedIn = wide ? _grid->searchField() : _table->searchField();
    const QString typed = first ? QString() : typedIn->text();
    // Read before the switch, since hiding the old layout takes the focus away from its search.
    const bool hadFocus = !first && typedIn->hasFocus();
    // The same cart panel moves between the two layouts; nothing is rebuilt.
    if (wide) {
        _narrowStack->removeWidget(_cart);
        _cartSlotWide->layout()->addWidget(_cart);
        _layouts->setCurrentWidget(_wideView);
        // A stack hides a page that is not current or that is taken out of it, so the cart has to
        // be shown again here.
        _cart->show();
    } else {
        // The stack shows the cart only on its tab; shown by hand it would be drawn over the products.
        _cartSlotWide->layout()->removeWidget(_cart);
        _narrowStack->addWidget(_cart);
        // Adding a page does not make it current. If the cart's tab was chosen before the window
        // was widened, the tab bar still stands at 1 while the stack fell back to the grid; this
        // brings the two together again.
        _narrowStack->setCurrentIndex(_tabs->currentIndex());
        _layouts->setCurrentWidget(_narrowView);
    }
    // The proxy follows the layout, so focus given to the page lands in the search that is
    // visible.
    setFocusProxy(wide ? _table->searchField() : _grid->searchField());
    if (!typed.isEmpty()) {
        SearchField* other = wide ? _table->searchField() : _grid->searchField();
        other->setText(typed);
        // Setting text from code does not send textEdited, which stands for typing; sending it by
        // hand lets the other layout search for the text as if it had been typed there.
        emit other->textEdited(typed);
    }
    if (hadFocus)
        (wide ? _table->searchField() : _grid->searchField())->setFocus(Qt::OtherFocusReason);
    // The bottom bar depends on _wide, so it is worked out again after each switch.
    refresh();
}

// Sets everything from the present state and not from what changed, so each signal, tab change or
// layout switch can call it alike.
void PosPage::refresh() {
    const QString symbol = currencySymbol();
    _cart->setCurrencySymbol(symbol);
    _products.tableModel()->setCurrencySymbol(symbol);
    // Counts lines, not units: two lines of five units each show as "Cart (2)".
    const int lines = int(_pos.cartItems().size());
    _tabs->setTabText(1, QStringLiteral("Cart (%1)").arg(lines));
    _bottomBar->setVisible(!_wide && _tabs->currentIndex() == 0 && lines > 0);
    _bottomCount->setText(CountText::of(lines, QStringLiteral("item")));
    _bottomTotal->setText(symbol + QLatin1Char(' ') + NumberFormat::money(_pos.netTotal()));
}

bool PosPage::handlePosKeyEvent(QKeyEvent* event) {
    // Releases and repeats are passed on, so holding F12 down starts one checkout and not several.
    if (event->type() != QEvent::KeyPress || HeldKeys::isRepeat(event))
        return false;
    // Not shown, or something stands above the screen: the keys are not the screen's.
    if (!isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // While a sale is being submitted the key is reported as handled but does nothing, so no hold,
    // recall or second checkout starts from here.
    if (_checkoutRunning || _pos.isSubmitting())
        return true;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // F12 works with or without modifiers, and either Enter key works with Ctrl or Meta, whatever
    // is configured; the configured shortcut comes on top. As checkout is tested first, it wins
    // over another command set to the same key.
    const bool checkout = key == Qt::Key_F12 ||
                          ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                           (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) ||
                          commandMatches(QStringLiteral("action_checkout"), key, modifiers);
    if (checkout) {
        handleCheckout();
        return true;
    }
    if (commandMatches(QStringLiteral("action_hold_sale"), key, modifiers)) {
        _cart->holdSale();
        return true;
    }
    if (commandMatches(QStringLiteral("action_recall_sale"), key, modifiers)) {
        _cart->showHeldSalesDialog();
        return true;
    }
    if (commandMatches(QStringLiteral("action_focus_customer"), key, modifiers)) {
        focusCustomer();
        return true;
    }
    return false;
}

bool PosPage::commandMatches(const QString& id, int key, Qt::KeyboardModifiers modifiers) const {
    // The first command with this id decides. An unknown id, or shortcuts that cannot be read,
    // count as no match, so the key press goes on and the fixed checkout keys still work.
    try {
        for (const ShortcutCommand& command : _shortcuts.commands())
            if (command.id() == id)
                return command.matches(key, modifiers);
    } catch (const std::exception& e) {
        qWarning().noquote() << "PosPage: cannot read the shortcuts:" << e.what();
    }
    return false;
}

// Runs at construction and on each change of the shortcuts; a command that is not found gives an
// empty hint.
void PosPage::showKeyHints() {
    const auto hint = [this](const QString& id) {
        for (const ShortcutCommand& command : _shortcuts.commands())
            if (command.id() == id)
                return command.hintLabel();
        return QString();
    };
    _cart->setKeyHints(hint(QStringLiteral("action_checkout")), hint(QStringLiteral("action_hold_sale")),
                       hint(QStringLiteral("action_recall_sale")),
                       hint(QStringLiteral("action_focus_customer")));
}

void PosPage::focusCustomer() {
    // In the narrow layout the cart may be behind the catalogue, so its tab comes first and the
    // focus second.
    if (!_wide)
        _tabs->setCurrentIndex(1);
    // The chosen customer's name is selected, so typing starts a new search at once.
    _cart->customerChoice()->setFocus(Qt::ShortcutFocusReason);
    _cart->customerChoice()->selectAll();
}

// Both fields are cleared, not just the visible one: applyLayout carries over only text that is
// not empty, so an old search in the hidden field would turn up again at the next switch. The
// field's own clear action is used, so whatever is connected to it runs too.
void PosPage::clearSearches() {
    // The next bill starts from the whole catalogue: the last search would take the next name typed
    // after it.
    for (SearchField* search : {_table->searchField(), _grid->searchField()})
        search->clearAction()->trigger();
}

void PosPage::resumeTyping(bool newBill) {
    // Within the same bill the last search stays in the field, selected, and the next key typed
    // replaces it.
    if (newBill)
        clearSearches();
    if (!_wide)
        _tabs->setCurrentIndex(0);
    // What is typed next is the whole next search, not more of the last one.
    SearchField* search = _wide ? _table->searchField() : _grid->searchField();
    search->setFocus(Qt::OtherFocusReason);
    search->selectAll();
}

void PosPage::handleCheckout() {
    // Button and keys both end up here, so a call that comes while a checkout is still running is
    // dropped.
    if (_checkoutRunning || _pos.isSubmitting())
        return;
    // Collected before the sale is submitted, since the bill may be empty afterwards. Each product
    // counts once and lines below one unit do not count: A from two batches and B with quantity 0
    // give just A.
    QStringList sold;
    for (const PosCartItem& item : _pos.cartItems())
        if (item.quantity >= 1 && !sold.contains(item.productId()))
            sold.append(item.productId());
    if (sold.isEmpty()) {
        SnackBar::show(this, noItemsMessage, SnackBar::Kind::failure, 4000);
        return;
    }
    _checkoutRunning = true;
    // Its destructor runs on every way out, early return or exception, so the page cannot stay
    // locked; refresh then shows the bill as the attempt left it.
    struct Reset {
        PosPage* page;
        ~Reset() {
            page->_checkoutRunning = false;
            page->refresh();
        }
    } reset{this};

    const std::optional<Sale> sale = _pos.submitSale(_settings.currencyCode(), currencySymbol());
    // Without a sale the discount and the searches stay as typed, so the cashier can try again; a
    // message appears only when the provider has an error to tell.
    if (!sale) {
        if (_pos.error())
            SnackBar::show(this, *_pos.error(), SnackBar::Kind::failure, 4000);
        return;
    }
    _cart->clearDiscount();
    clearSearches();
    afterSale(*sale, sold);
}

void PosPage::afterSale(const Sale& sale, const QStringList& soldProductIds) {
    // The sale changed the stock of the products sold, nothing else of the catalogue: read those
    // again, so the receipt does not wait for the whole catalogue. The other screens the sale changes
    // heard of it from the checkout (BusinessDataHub::announceBillWritten) and reload when shown.
    _products.refreshProducts(soldProductIds);

    QString businessName;
    // The provider is optional here; without it the business name stays empty.
    if (auto* auth = StateHolderRegistry::find<AuthProvider>())
        businessName = auth->businessName();
    // An empty symbol on the sale counts as none.
    const QString symbol =
        sale.currencySymbol && !sale.currencySymbol->isEmpty() ? *sale.currencySymbol : currencySymbol();
    // The sale is already saved at this point, so a receipt that fails is reported as just that,
    // and saleCompleted is still sent.
    try {
        auto* dialog = new ReceiptDialog(
            SaleReceiptRepository().receiptFor(sale.id.value_or(QString()), businessName), symbol, this);
        // open() returns at once, so the dialog outlives this method and deletes itself when
        // closed; saleCompleted goes out while the receipt is still showing.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    } catch (const std::exception& e) {
        SnackBar::show(this,
                       QStringLiteral("The sale was saved, but its receipt cannot be shown: ") +
                           QString::fromUtf8(e.what()),
                       SnackBar::Kind::failure, 4000);
    }
    emit saleCompleted(sale);
}
