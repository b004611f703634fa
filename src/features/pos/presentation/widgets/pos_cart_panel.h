#pragma once

#include "core/models/customer.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class BusyButton;
class FitTextLabel;
class NoticeBox;
class NumberField;
class PosCartItemTile;
class PickerField;
class PosProvider;
class QBoxLayout;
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
// place when the bill changes. The checkout itself is the screen's (`checkout`). The lines scroll in
// their own list; the totals, the payment entries and the checkout button stay in view under them.
// On the current line + and − change the quantity and Delete removes it.
class PosCartPanel : public QWidget {
    Q_OBJECT

public:
    // Narrower content than this shows the lines as cards and the payment fields one under another.
    static constexpr int narrowWidth = 380;
    // Lower than shortHeight, content at least splitWidth wide sets the entries under the lines in two
    // columns, so a few lines stay in view.
    static constexpr int shortHeight = 600;
    static constexpr int splitWidth = 640;
    static inline const QString walkInEntry = QStringLiteral("Walk-in Customer (Intra-State)");
    static inline const QString noLineMessage =
        QStringLiteral("Add a product to the bill before typing its quantity.");

    PosCartPanel(PosProvider& pos, std::function<void()> checkout, QWidget* parent = nullptr);

    // How many customers the customer search lists at a time.
    static constexpr int customerLimit = 20;

    void setCurrencySymbol(const QString& symbol);
    // The user's key combinations of checkout, hold, recall and the customer choice ("Ctrl+Enter"), for
    // the button's label and the tooltips.
    void setKeyHints(const QString& checkout, const QString& hold, const QString& recall,
                     const QString& customer);
    // Empties the discount field (after a sale) without telling the bill: the sale reset it already.
    void clearDiscount();

    // The current cart line (the one last added or changed, or the one the cashier moved to); -1
    // without lines.
    int currentLine() const;
    // Changes the current line's quantity by `delta` (below 1 removes it), sets it, or removes it.
    // False when there is no line or a checkout runs.
    bool stepCurrentLine(int delta);
    bool setCurrentLineQuantity(int quantity);
    bool removeCurrentLine();
    // "Hold Sale": parks the bill, or says why not.
    void holdSale();

    bool isNarrow() const { return _narrow; }
    QListView* lines() const { return _lines; }
    PickerField* customerChoice() const { return _customer; }
    QComboBox* paymentChoice() const { return _payment; }
    NumberField* discountField() const { return _discount; }
    QLabel* discountProblem() const { return _discountProblem; }
    NumberField* paidField() const { return _paid; }
    QPushButton* fullPaidButton() const { return _fullPaid; }
    BusyButton* checkoutButton() const { return _checkout; }
    QToolButton* holdButton() const { return _hold; }
    QToolButton* clearButton() const { return _clear; }
    QPushButton* heldButton() const { return _held; }
    NoticeBox* dueBox() const { return _dueBox; }
    // The change to give back when more than the bill was handed over.
    NoticeBox* changeBox() const { return _changeBox; }
    QWidget* totalsArea() const { return _bottom; }
    QLabel* paidNote() const { return _paidNote; }
    FitTextLabel* netTotal() const { return _net; }

    // The held-sales dialog: resume or discard a parked bill.
    void showHeldSalesDialog();

signals:
    // The cashier goes on in the catalogue search: after a hold or a clear (`newBill`: the cart is
    // empty for the next customer), after the held bills closed, or when the focused lines lost their
    // last line.
    void searchResumes(bool newBill);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // Sets every label, field and button from the bill; called after each change of it.
    void refresh();
    // Brings the paid field in line with the bill, unless the cashier is typing in it.
    void syncPaidField();
    // Says under the discount field why the typed discount is not taken, or hides the note.
    void showDiscountProblem();
    void applySize();
    void clearCart();
    void paidEdited(std::optional<double> value);
    void showCustomer();
    void chooseBatch(int row, const QPoint& globalPos);
    QString money(double value) const;

    PosProvider& _pos;
    std::function<void()> _checkoutAction;
    QString _symbol = QStringLiteral("₹");
    QString _checkoutKeys = QStringLiteral("Ctrl+Enter");
    bool _narrow = false;
    // What the customer handed over when it is more than the bill: the field keeps it, the bill is
    // paid in full and the difference is the change. Nothing otherwise.
    std::optional<double> _tendered;
    QHash<QString, Customer> _customerMatches;

    QPushButton* _held;
    QToolButton* _hold;
    QToolButton* _clear;
    QLabel* _customerLabel;
    PickerField* _customer;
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
    QLabel* _discountProblem;
    NoticeBox* _dueBox;
    NoticeBox* _changeBox;
    QWidget* _bottom;
    QBoxLayout* _bottomColumns;
    BusyButton* _checkout;
};
