#pragma once

#include "core/models/product.h"
#include "core/widgets/responsive_dialog.h"

class CardButtonWalk;
class PosBatchListModel;
class PosProvider;
class QLabel;
class QListView;
class QPushButton;

// The choice of batch for a product with two or more: one card per batch, earliest expiry first,
// the FEFO batch tagged and current. "Add to Cart" (or Enter on the current card) adds one unit of
// that batch and closes; "Close" or Esc closes without adding. Nothing is added while a checkout
// runs. The cards have the keyboard from the start: ↑/↓ choose, Enter adds; Tab walks the live cards'
// Add to Cart buttons in reading order, then Close. The current card wears the chosen look. A count
// the cashier typed before opening it ("12*milk") is added instead of one unit. What is typed while it
// is open is a scan, shown as it is typed: the product's own code and Enter counts one more unit for
// the batch chosen; any other text is said not to be this product and nothing is added for it; Esc
// drops what was typed.
class PosBatchSelectorDialog : public ResponsiveDialog {
    Q_OBJECT

public:
    static constexpr int maxWidth = 460;

    PosBatchSelectorDialog(const Product& product, PosProvider& pos, const QString& currencySymbol,
                           int quantity = 1, QWidget* parent = nullptr);

    PosBatchListModel* model() const { return _model; }
    QListView* list() const { return _list; }
    QPushButton* closeButton() const { return _close; }
    // What the dialog says above the cards (the count to add, a scan of another product); "" for nothing.
    QString note() const;
    // The units the chosen batch gets.
    int quantity() const { return _quantity; }
    // Adds the count of units of the batch in `row` and closes; false (and stays open) without stock or
    // while a checkout runs.
    bool addRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A key typed anywhere in the dialog as part of a scan; true when it was taken.
    bool takeScanKey(const QKeyEvent* key);
    // Enter after typed text: the product's code counts one more unit, anything else is said.
    void endScan();
    void showQuantity();
    void showTyped();

    PosProvider& _pos;
    int _quantity;
    PosBatchListModel* _model;
    QListView* _list;
    QLabel* _note;
    QPushButton* _close;
    QString _typed;
};
