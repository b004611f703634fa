#pragma once

#include <QWidget>

#include <functional>

class BusyButton;
class FitTextLabel;
class NoticeBox;
class NumberField;
class PosCartItemTile;
class PosProvider;
class QComboBox;
class QGridLayout;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The bill being built: held bills, the customer (who decides the place of supply), the lines, the
// GST totals, payment mode, discount and paid amount, the due and the checkout button. Every value
// shown and every change goes through PosProvider; the panel is built once and sets its labels in
// place when the bill changes. The checkout itself is the screen's (`checkout`).
class PosCartPanel : public QWidget {
    Q_OBJECT

public:
    // Narrower content than this shows the lines as cards and the payment fields one under another.
    static constexpr int narrowWidth = 380;
    static inline const QString walkInEntry = QStringLiteral("Walk-in Customer (Intra-State)");

    PosCartPanel(PosProvider& pos, std::function<void()> checkout, QWidget* parent = nullptr);

    void setCurrencySymbol(const QString& symbol);
    // Empties the discount field (after a sale) without telling the bill: the sale reset it already.
    void clearDiscount();
    // Refills the customer choice from the customer store (all live customers, whatever a screen's
    // search shows).
    void reloadCustomers();

    bool isNarrow() const { return _narrow; }
    QListView* lines() const { return _lines; }
    QComboBox* customerChoice() const { return _customer; }
    QComboBox* paymentChoice() const { return _payment; }
    NumberField* discountField() const { return _discount; }
    NumberField* paidField() const { return _paid; }
    QPushButton* fullPaidButton() const { return _fullPaid; }
    BusyButton* checkoutButton() const { return _checkout; }
    QToolButton* holdButton() const { return _hold; }
    QToolButton* clearButton() const { return _clear; }
    QPushButton* heldButton() const { return _held; }
    NoticeBox* dueBox() const { return _dueBox; }
    QLabel* paidNote() const { return _paidNote; }
    FitTextLabel* netTotal() const { return _net; }

    // The held-sales dialog: resume or discard a parked bill.
    void showHeldSalesDialog();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // Sets every label, field and button from the bill; called after each change of it.
    void refresh();
    // Brings the paid field in line with the bill, unless the cashier is typing in it.
    void syncPaidField();
    void applyWidth();
    void holdSale();
    void clearCart();
    void chooseBatch(int row, const QPoint& globalPos);
    QString money(double value) const;

    PosProvider& _pos;
    std::function<void()> _checkoutAction;
    QString _symbol = QStringLiteral("₹");
    bool _narrow = false;

    QPushButton* _held;
    QToolButton* _hold;
    QToolButton* _clear;
    QLabel* _customerLabel;
    QComboBox* _customer;
    QLabel* _customerError;
    QStackedWidget* _linesStack;
    QListView* _lines;
    PosCartItemTile* _tile;
    QGridLayout* _totals;
    QLabel* _taxable;
    QLabel* _cgstLabel;
    QLabel* _cgst;
    QLabel* _sgstLabel;
    QLabel* _sgst;
    QLabel* _igstLabel;
    QLabel* _igst;
    QLabel* _cessLabel;
    QLabel* _cess;
    QLabel* _roundOffLabel;
    QLabel* _roundOff;
    QGridLayout* _paymentGrid;
    QWidget* _paymentBox;
    QComboBox* _payment;
    NumberField* _discount;
    FitTextLabel* _net;
    QWidget* _paidRow;
    NumberField* _paid;
    QLabel* _paidNote;
    QPushButton* _fullPaid;
    NoticeBox* _dueBox;
    BusyButton* _checkout;
};
