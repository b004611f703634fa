#pragma once

#include <QWidget>

class AppTheme;
class PosCartPanel;
class PosCatalogDesktopTable;
class PosCatalogGrid;
class PosProvider;
class ProductProvider;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class SettingsProvider;
class ShortcutProvider;
struct Sale;

// The billing screen of "/pos": the product catalogue beside the cart panel at 900 pixels or wider,
// else two tabs (catalogue, cart) with a bar under the catalogue that leads to the cart. Checkout runs
// from the panel's button, Enter in its discount field and the keys F12, Ctrl/Meta+Enter and the
// user's checkout shortcut, whatever has the focus; the hold and recall shortcuts park the bill and
// open the held bills, and the customer shortcut moves to the customer choice. Tab follows the
// cashier's road: search, catalogue, customer, lines, payment mode, discount, paid, Complete Sale.
// After a sale the sold products are read again and the receipt opens at once; the other lists reload
// behind it.
class PosPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int wideWidth = 900;
    static inline const QString noItemsMessage =
        QStringLiteral("Cannot create bill: No items selected in the bill!");

    explicit PosPage(QWidget* parent = nullptr);
    ~PosPage() override;

    // Starts a checkout; nothing while one runs.
    void handleCheckout();
    // The checkout, hold, recall and customer keys; true when the key was taken.
    bool handlePosKeyEvent(QKeyEvent* event);
    // Moves the keyboard to the customer choice (the cart's tab on a narrow window).
    void focusCustomer();
    // Gives the keyboard to the catalogue search with its text selected (emptied for a `newBill`),
    // the catalogue's tab brought forward on a narrow window.
    void resumeTyping(bool newBill);

    bool isWide() const { return _wide; }
    bool isCheckoutRunning() const { return _checkoutRunning; }
    PosCatalogDesktopTable* catalogTable() const { return _table; }
    PosCatalogGrid* catalogGrid() const { return _grid; }
    PosCartPanel* cartPanel() const { return _cart; }
    QTabBar* tabs() const { return _tabs; }
    QWidget* bottomBar() const { return _bottomBar; }

signals:
    // A sale was written and its receipt opened.
    void saleCompleted(const Sale& sale);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLayout();
    // The colours of the divider and the narrow layout's bottom bar, again when the theme changes.
    void applyTheme(const AppTheme& theme);
    void refresh();
    // The user's combinations of the POS commands, shown on the checkout button and in tooltips.
    void showKeyHints();
    bool commandMatches(const QString& id, int key, Qt::KeyboardModifiers modifiers) const;
    void clearSearches();
    void afterSale(const Sale& sale, const QStringList& soldProductIds);
    QString currencySymbol() const;

    PosProvider& _pos;
    ProductProvider& _products;
    SettingsProvider& _settings;
    ShortcutProvider& _shortcuts;
    int _keyHandlerId = 0;
    bool _checkoutRunning = false;
    bool _wide = true;
    bool _dark = false;

    QStackedWidget* _layouts;
    QWidget* _wideView;
    QWidget* _narrowView;
    QWidget* _cartSlotWide;
    QFrame* _divider;
    QStackedWidget* _narrowStack;
    QTabBar* _tabs;
    QWidget* _bottomBar;
    QLabel* _bottomCount;
    QLabel* _bottomTotal;
    PosCatalogDesktopTable* _table;
    PosCatalogGrid* _grid;
    PosCartPanel* _cart;
};
