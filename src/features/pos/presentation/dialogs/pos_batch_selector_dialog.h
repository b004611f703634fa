#pragma once

#include "core/models/product.h"
#include "core/widgets/responsive_dialog.h"

class PosBatchListModel;
class PosProvider;
class QListView;

// The choice of batch for a product with two or more: one card per batch, earliest expiry first,
// the FEFO batch tagged and current. "Add to Cart" (or Enter on the current card) adds one unit of
// that batch and closes; "Close" or Esc closes without adding. Nothing is added
// while a checkout runs. The cards have the keyboard from the start: ↑/↓ choose, Enter adds. A count
// the cashier typed before opening it ("12*milk") is added instead of one unit.
class PosBatchSelectorDialog : public ResponsiveDialog {
    Q_OBJECT

public:
    static constexpr int maxWidth = 460;

    PosBatchSelectorDialog(const Product& product, PosProvider& pos, const QString& currencySymbol,
                           int quantity = 1, QWidget* parent = nullptr);

    PosBatchListModel* model() const { return _model; }
    QListView* list() const { return _list; }
    // Adds one unit of the batch in `row` and closes; false (and stays open) without stock or while a
    // checkout runs.
    bool addRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PosProvider& _pos;
    int _quantity;
    PosBatchListModel* _model;
    QListView* _list;
};
