#pragma once

#include <QWidget>

#include <optional>

class QStackedWidget;
class SaleDetailDialog;
struct SaleWithDetails;
class SalesInvoicesView;
class SalesProvider;
class SalesReturnDialog;
class SalesReturnsView;
class SettingsProvider;
class TabBarWithCounts;

// "/sales": the tabs "Sales Invoices (n)" and "Sales Returns (n)" over the invoices and the credit
// notes. An invoice opens its detail or the return dialog; a recorded return reloads the history and
// the returned products and says so. When a sale was billed since the history was read, it is read
// again once the page has been shown.
class SalesHistoryPage : public QWidget {
    Q_OBJECT
public:
    explicit SalesHistoryPage(QWidget* parent = nullptr);

    TabBarWithCounts* tabs() const { return _tabs; }
    SalesInvoicesView* invoices() const { return _invoices; }
    SalesReturnsView* returns() const { return _returns; }

    // The view and the return actions of an invoice; each answers the dialog it opened (none for an
    // id not listed, or an invoice whose record, lines or billing cannot be read, which a snack bar
    // says).
    SaleDetailDialog* showSaleDetails(const QString& saleId);
    SalesReturnDialog* showReturnDialog(const QString& saleId, QWidget* over = nullptr);

private:
    void follow();
    // A listed sale read whole with its lines; none for an id not listed or a sale that cannot be read,
    // which a snack bar says.
    std::optional<SaleWithDetails> openedSale(const QString& saleId);

    SalesProvider& _sales;
    SettingsProvider& _settings;
    TabBarWithCounts* _tabs;
    QStackedWidget* _stack;
    SalesInvoicesView* _invoices;
    SalesReturnsView* _returns;
};
