#pragma once

#include "core/models/product.h"
#include "core/widgets/sheet.h"
#include "features/partnership/data/partner_business.h"

#include <QCoroTask>
#include <QHash>
#include <QList>

#include <optional>

class BusyButton;
class FormDropdownField;
class FormTextField;
class NoticeBox;
class NumberField;
class PartnerProvider;
class PickerField;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class SearchField;
class CircularProgress;

// Sends stock from one of the own batches to a partner business in two steps: the recipient, found
// by a cloud search as the user types, then the product, its batch, the quantity, the two prices and
// a note. The search waits for a pause in typing and shows only the reply to the latest text. The
// product is looked up among all live products, whatever the catalogue screen is filtered by. A
// refused transfer keeps the sheet open with everything as entered and the reason shown in it; closing
// it (Escape or its close button) asks first once something was entered. Enter walks the entries to
// the send button, which it presses only once focused; Ctrl+Enter sends from any entry.
class TransferStockSheet : public Sheet {
    Q_OBJECT
public:
    // The pause in typing after which the partner search starts.
    static constexpr int searchDelayMs = 300;

    TransferStockSheet(PartnerProvider& partners, QWidget* parent);

    SearchField* searchField() const { return _search; }
    QListWidget* results() const { return _results; }
    const QList<PartnerBusiness>& foundPartners() const { return _found; }
    const std::optional<PartnerBusiness>& partner() const { return _partner; }
    QPushButton* changeButton() const { return _change; }
    PickerField* productField() const { return _product; }
    FormDropdownField* batchField() const { return _batch; }
    NumberField* quantityField() const { return _quantity; }
    NumberField* costField() const { return _cost; }
    NumberField* sellingField() const { return _selling; }
    FormTextField* notesField() const { return _notes; }
    BusyButton* sendButton() const { return _send; }
    QToolButton* closeButton() const { return _close; }
    NoticeBox* refusalBox() const { return _refusal; }
    bool isSearching() const { return _searching; }
    // A partner or product chosen, or a search, quantity, price or note typed.
    bool hasEntries() const;

public slots:
    // Asks before dropping what was entered.
    void reject() override;

    // The check that fails first for these entries, as its message; empty when the transfer can go.
    static QString entryError(const std::optional<PartnerBusiness>& partner,
                              const std::optional<ProductBatch>& batch, const QString& quantityText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void searchChanged(const QString& text);
    QCoro::Task<> runSearch(QString text);
    void showResults(const QList<PartnerBusiness>& found);
    void choosePartner(int row);
    void showPartner();
    void chooseProduct(const QString& productId);
    void chooseBatch(int index);
    void send();
    QCoro::Task<> askBeforeDiscarding();

    PartnerProvider& _partners;
    QString _symbol;
    SearchField* _search;
    CircularProgress* _searchProgress;
    QTimer* _searchDelay;
    QListWidget* _results;
    QWidget* _chosenBox;
    QLabel* _chosenName;
    QLabel* _chosenLine;
    QPushButton* _change;
    PickerField* _product;
    FormDropdownField* _batch;
    NumberField* _quantity;
    FormTextField* _quantityBox;
    NumberField* _cost;
    NumberField* _selling;
    FormTextField* _notes;
    NoticeBox* _refusal;
    BusyButton* _send;
    QToolButton* _close;

    QList<PartnerBusiness> _found;
    std::optional<PartnerBusiness> _partner;
    // The products of the last lookup, by id: the choice is made among them.
    QHash<QString, Product> _lookedUp;
    std::optional<Product> _chosenProduct;
    std::optional<ProductBatch> _chosenBatch;
    // Counts the searches started; a reply to an older one is dropped.
    int _searchSequence = 0;
    bool _searching = false;
    bool _asking = false;
    bool _discarding = false;
};
