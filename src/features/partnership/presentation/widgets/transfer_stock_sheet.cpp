/*
 * Builds the transfer form, keeps the partner, product and batch chosen in it, and hands them to
 * the provider. Typing restarts a timer whose timeout runs the partner search; a sequence number
 * decides whether the reply may still fill the list, and choosing a row swaps the search for a box
 * naming the partner. A product lookup fills a table from which the choice is made, and the batch
 * then prefills both prices. Sending checks the entries first and closes the sheet on success,
 * while rejecting puts a question in front of closing once something was entered.
 */
#include "features/partnership/presentation/widgets/transfer_stock_sheet.h"

#include "core/providers/settings_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/utils/number_input.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/circular_progress.h"
#include "core/widgets/enter_walk.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/scrolled_focus.h"
#include "core/widgets/search_field.h"
#include "core/widgets/snack_bar.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/product/data/product_repository.h"
#include "features/product/presentation/providers/product_provider.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

constexpr int kResultsHeight = 180;
constexpr int kProductLimit = 30;

// The plain text format shows names and other outside text literally; left to itself, QLabel would
// detect and render markup in them.
QLabel* plain(const QString& text, Text role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppTheme::current().textStyle(role).font());
    return label;
}

// The line under a partner's name: phone, else email, else `fallback`.
QString contactOf(const PartnerBusiness& partner, const QString& fallback) {
    // Being set is not enough: a phone that is present but empty falls through to the email, and
    // an empty email to the fallback.
    if (partner.phone && !partner.phone->isEmpty())
        return *partner.phone;
    if (partner.email && !partner.email->isEmpty())
        return *partner.email;
    return fallback;
}

// Sets an empty field apart from a typed zero: blank text gives no value, while "0" goes on to the
// field's own value.
std::optional<double> typed(const NumberField* field) {
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : field->value();
}
} // namespace

TransferStockSheet::TransferStockSheet(PartnerProvider& partners, QWidget* parent)
    : Sheet(parent), _partners(partners), _searchDelay(new QTimer(this)) {
    setObjectName(QStringLiteral("transfer_stock_sheet"));
    setWindowTitle(QStringLiteral("Transfer Stock to Partner"));
    const AppTheme theme = AppTheme::current();
    // Read once, so a sheet already open keeps the symbol it was built with. The rupee sign stands
    // in when no settings holder is registered.
    const auto* settings = StateHolderRegistry::find<SettingsProvider>();
    _symbol = settings ? settings->currencySymbol() : QStringLiteral("₹");

    // Created without a parent; the scroll area takes ownership of it in setWidget below.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    QLabel* title = plain(QStringLiteral("Transfer Stock to Partner"), Text::titleLarge, this);
    titleRow->addWidget(title, 1);
    _close = new QToolButton(this);
    _close->setIcon(AppIcons::icon(QStringLiteral("close"), Role::secondary));
    _close->setToolTip(QStringLiteral("Close"));
    _close->setAutoRaise(true);
    // The slot is virtual, so the click lands in this class's reject and its question, not
    // straight in the dialog's.
    connect(_close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(_close);
    // The title row goes into the sheet's own layout, outside the page, so the close button stays
    // in view while the form scrolls.
    contentLayout()->addLayout(titleRow);

    QLabel* hint =
        plain(QStringLiteral("Select a recipient partner business and the stock batch to transfer."),
              Text::bodySmall, page);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(theme.color(Role::secondary))));
    column->addWidget(hint);

    // Step 1: the recipient.
    column->addWidget(plain(QStringLiteral("1. Recipient Partner Business"), Text::titleSmall, page));
    auto* searchRow = new QHBoxLayout;
    _search = new SearchField(QStringLiteral("Search business name, phone, or email..."), page);
    searchRow->addWidget(_search, 1);
    _searchProgress = new CircularProgress(18, page);
    _searchProgress->hide();
    searchRow->addWidget(_searchProgress);
    column->addLayout(searchRow);
    _results = new QListWidget(page);
    _results->setObjectName(QStringLiteral("partner_results"));
    _results->setMaximumHeight(kResultsHeight);
    _results->setIconSize(QSize(20, 20));
    _results->hide();
    column->addWidget(_results);
    _chosenBox = new QFrame(page);
    _chosenBox->setProperty("card", true);
    auto* chosenRow = new QHBoxLayout(_chosenBox);
    chosenRow->setContentsMargins(12, 10, 12, 10);
    auto* check = new QLabel(_chosenBox);
    check->setPixmap(
        AppIcons::icon(QStringLiteral("check_circle"), theme.color(Role::success), 22).pixmap(22, 22));
    chosenRow->addWidget(check);
    auto* chosenText = new QVBoxLayout;
    _chosenName = plain(QString(), Text::titleSmall, _chosenBox);
    _chosenLine = plain(QString(), Text::bodySmall, _chosenBox);
    chosenText->addWidget(_chosenName);
    chosenText->addWidget(_chosenLine);
    chosenRow->addLayout(chosenText, 1);
    _change = new QPushButton(QStringLiteral("Change"), _chosenBox);
    _change->setProperty("variant", "text");
    chosenRow->addWidget(_change);
    _chosenBox->hide();
    column->addWidget(_chosenBox);

    _searchDelay->setSingleShot(true);
    _searchDelay->setInterval(searchDelayMs);
    // textEdited reports the user's typing but not setText or clear, so emptying the field from
    // code does not come back here as a new search.
    connect(_search, &QLineEdit::textEdited, this, &TransferStockSheet::searchChanged);
    connect(_searchDelay, &QTimer::timeout, this, [this] {
        // Runs on by itself; its reply is applied only while it is the latest search.
        [[maybe_unused]] auto search = runSearch(_search->text().trimmed());
    });
    connect(_results, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choosePartner(_results->row(item)); });
    connect(_results, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { choosePartner(_results->row(item)); });
    // Down leaves the search for its list, whose Enter chooses; the Enter goes no further, so the
    // focus stays on the product the choice moved it to.
    _search->installEventFilter(this);
    _results->installEventFilter(this);
    connect(_change, &QPushButton::clicked, this, [this] {
        // The partner is dropped before showPartner, which reads it to decide what is visible, and
        // the focus comes last because the search field is hidden until then.
        _partner.reset();
        showPartner();
        _search->setFocus();
    });

    // Step 2: what goes.
    column->addWidget(plain(QStringLiteral("2. Product & Batch to Transfer"), Text::titleSmall, page));
    _product = new PickerField([this](const QString& text, int limit) {
        QList<PickerField::Choice> choices;
        // Each lookup replaces the table, so chooseProduct can resolve only ids from the latest
        // one. The product already chosen is a separate copy and survives the clearing.
        _lookedUp.clear();
        try {
            for (const Product& product : ProductRepository().lookup(text, limit)) {
                // A product without an id is listed under an empty one, which chooseProduct treats
                // as no choice.
                const QString id = product.id.value_or(QString());
                _lookedUp.insert(id, product);
                choices.append(
                    {id, product.name + QStringLiteral(" (") + product.sku + QLatin1Char(')'), QString()});
            }
        } catch (const std::exception&) {
            // An unreadable catalogue offers nothing to choose.
        }
        return choices;
    });
    _product->setLimit(kProductLimit);
    _product->setPlaceholderText(QStringLiteral("Type a product name or SKU"));
    column->addWidget(
        new FormTextField(QStringLiteral("Select Product"), QStringLiteral("inventory_2"), _product, page));
    connect(_product, &PickerField::chosen, this, &TransferStockSheet::chooseProduct);
    _batch = new FormDropdownField(QStringLiteral("Select Batch"), page);
    _batch->hide();
    // The value is a position in the chosen product's batches, as chooseProduct stores it, and not
    // a batch id.
    connect(_batch, &FormDropdownField::valueChosen, this,
            [this](const QVariant& value) { chooseBatch(value.toInt()); });
    column->addWidget(_batch);

    auto* amounts = new QHBoxLayout;
    amounts->setSpacing(12);
    _quantity = new NumberField(NumberField::Kind::quantity);
    _quantity->setPlaceholderText(QStringLiteral("Qty"));
    _quantityBox =
        new FormTextField(QStringLiteral("Transfer Qty"), QStringLiteral("numbers"), _quantity, page);
    amounts->addWidget(_quantityBox, 1);
    _cost = new NumberField(NumberField::Kind::money);
    _cost->setCurrencySymbol(_symbol);
    amounts->addWidget(new FormTextField(QStringLiteral("Transfer Cost (") + _symbol + QLatin1Char(')'),
                                         QStringLiteral("payments"), _cost, page),
                       1);
    column->addLayout(amounts);
    _selling = new NumberField(NumberField::Kind::money);
    _selling->setCurrencySymbol(_symbol);
    column->addWidget(
        new FormTextField(QStringLiteral("Suggested Retail Selling Price (") + _symbol + QLatin1Char(')'),
                          QStringLiteral("sell"), _selling, page));
    _notes = new FormTextField(QStringLiteral("Notes / Remarks (Optional)"), QStringLiteral("notes"),
                               FormTextField::Kind::multiLine, page);
    column->addWidget(_notes);

    _refusal = new NoticeBox(NoticeBox::TextStyle::body, page);
    _refusal->setObjectName(QStringLiteral("transfer_refusal"));
    _refusal->setAccent(theme.color(Role::error));
    _refusal->setIcon(QStringLiteral("error_outline"));
    _refusal->hide();
    column->addWidget(_refusal);

    _send = new BusyButton(QStringLiteral("Confirm & Transfer Stock"), page);
    _send->setObjectName(QStringLiteral("transfer_send"));
    _send->setIcon(AppIcons::icon(QStringLiteral("send"), theme.color(Role::onPrimary), 18));
    _send->setFixedHeight(48);
    // A push button in a dialog is otherwise an automatic default that Enter in a field could
    // press; Enter is left to the EnterWalk below.
    _send->setAutoDefault(false);
    connect(_send, &QPushButton::clicked, this, &TransferStockSheet::send);
    column->addWidget(_send);
    column->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(page);
    // The page takes the viewport's width, which lets the wrapped labels fit; with the horizontal
    // bar off, wider content could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The sheet's own background shows through.
    page->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    contentLayout()->addWidget(scroll, 1);
    ScrolledFocus::follow(scroll);
    // Enter walks the entries to the send button, which it presses only once focused; Ctrl+Enter
    // sends from any entry, as in every form.
    (new EnterWalk(this, page, _send, [this] { send(); }))->watchFields();
    _search->setFocus();
}

bool TransferStockSheet::eventFilter(QObject* watched, QEvent* event) {
    // Anything but a key press on the search or its list is left to the base class, as are the
    // keys not handled below.
    if (event->type() != QEvent::KeyPress || (watched != _search && watched != _results))
        return Sheet::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == _search && key->key() == Qt::Key_Down && _results->isVisible() && _results->count() > 0) {
        _results->setCurrentRow(0);
        _results->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The keypad flag is masked out, so the keypad's Enter counts as a plain one. Ctrl+Enter keeps
    // its Control flag, does not match, and passes on.
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       !(key->modifiers() & ~Qt::KeypadModifier);
    if (watched == _results && enter && _results->currentRow() >= 0) {
        choosePartner(_results->currentRow());
        return true;
    }
    return Sheet::eventFilter(watched, event);
}

void TransferStockSheet::searchChanged(const QString& text) {
    // A newer text makes every search under way stale.
    ++_searchSequence;
    // An outdated search returns without touching the indicator or the list, so with no new search
    // to follow, both are put away here, along with a search still waiting for its timer.
    if (text.trimmed().isEmpty()) {
        _searchDelay->stop();
        _searching = false;
        _searchProgress->hide();
        showResults({});
        return;
    }
    // Starting a running timer restarts it: letters typed at 0, 100 and 200 ms lead to one search
    // at about 500 ms.
    _searchDelay->start();
}

QCoro::Task<> TransferStockSheet::runSearch(QString text) {
    // Edits and searches draw on the same counter. Two typed letters make it 2 and the search
    // takes 3; another letter during the wait makes it 4, so the reply holding 3 is dropped.
    const int sequence = ++_searchSequence;
    _searching = true;
    _searchProgress->show();
    // The sheet can be destroyed while the reply is awaited. After the wait, members are reached
    // through this pointer only, and it is tested before the sequence is read.
    QPointer<TransferStockSheet> self(this);
    QCoro::Task<QList<PartnerBusiness>> search = _partners.searchPartners(text);
    const QList<PartnerBusiness> found = co_await search;
    if (!self || sequence != self->_searchSequence)
        co_return;
    self->_searching = false;
    self->_searchProgress->hide();
    self->showResults(found);
}

void TransferStockSheet::showResults(const QList<PartnerBusiness>& found) {
    // The rows are added in the order of _found, because choosePartner uses a row number as an
    // index into it.
    _found = found;
    _results->clear();
    const QColor iconColor = AppTheme::current().color(Role::primaryText);
    for (const PartnerBusiness& partner : _found) {
        // Passing the list as parent both appends the item and gives the list ownership of it.
        new QListWidgetItem(AppIcons::icon(QStringLiteral("business"), iconColor, 20),
                            partner.name + QLatin1Char('\n') +
                                contactOf(partner, QStringLiteral("ID: ") + QString::number(partner.id)),
                            _results);
    }
    // Results stay hidden while a partner is chosen, even if there are some.
    _results->setVisible(!_found.isEmpty() && !_partner);
}

void TransferStockSheet::choosePartner(int row) {
    // The list is emptied as soon as a choice is made, so a second signal for the same choice
    // finds its row out of range and changes nothing.
    if (row < 0 || row >= _found.size())
        return;
    // Copied out before showResults empties the list it comes from.
    _partner = _found.at(row);
    // Raising the counter discards a reply still on its way, and stopping the timer cancels a
    // search not yet started; either could otherwise refill the list after the choice.
    ++_searchSequence;
    _searchDelay->stop();
    _searching = false;
    _searchProgress->hide();
    _search->clear();
    showResults({});
    showPartner();
    _product->setFocus();
}

// Derives what is visible from _partner alone, so it must be called after each change to it. The
// search field and the chosen box are never both set visible.
void TransferStockSheet::showPartner() {
    _chosenBox->setVisible(_partner.has_value());
    _search->setVisible(!_partner);
    if (_partner) {
        _chosenName->setText(_partner->name);
        _chosenLine->setText(contactOf(*_partner, QStringLiteral("Partner Business")));
    }
    _results->setVisible(!_partner && !_found.isEmpty());
}

void TransferStockSheet::chooseProduct(const QString& productId) {
    const auto found = _lookedUp.constFind(productId);
    // An empty or unknown id withdraws product and batch together, so entryError refuses to send.
    // The quantity and prices already in the fields are left alone.
    if (productId.isEmpty() || found == _lookedUp.constEnd()) {
        _chosenProduct.reset();
        _chosenBatch.reset();
        _batch->hide();
        _quantity->setPlaceholderText(QStringLiteral("Qty"));
        return;
    }
    // A copy, because the next lookup clears the table the product was found in.
    _chosenProduct = *found;
    QList<FormDropdownField::Choice> choices;
    for (int i = 0; i < _chosenProduct->batches.size(); ++i) {
        const ProductBatch& batch = _chosenProduct->batches.at(i);
        choices.append({QStringLiteral("Batch: ") + batch.batchNumber + QStringLiteral(" (Avail: ") +
                            NumberFormat::decimal(batch.currentStock) + QLatin1Char(')'),
                        i});
    }
    // Position 0 is preset here and applied by chooseBatch(0) below, so a product with a single
    // batch needs no further pick.
    _batch->setChoices(choices, 0);
    _batch->setVisible(!choices.isEmpty());
    if (choices.isEmpty()) {
        // The prices keep what was typed.
        _chosenBatch.reset();
        _quantity->setPlaceholderText(QStringLiteral("Qty"));
        return;
    }
    chooseBatch(0);
}

void TransferStockSheet::chooseBatch(int index) {
    // The index is checked against the current product, since the batches it refers to change with
    // each product chosen.
    if (!_chosenProduct || index < 0 || index >= _chosenProduct->batches.size())
        return;
    // The copy holds the stock as the lookup read it, and that figure is both the maximum shown
    // and the limit entryError applies.
    _chosenBatch = _chosenProduct->batches.at(index);
    // Both prices are overwritten on each batch choice, including ones typed by hand. A typed
    // quantity stays; only its placeholder changes.
    _cost->setText(NumberFormat::money(_chosenBatch->costPrice));
    _selling->setText(NumberFormat::money(_chosenBatch->sellingPrice));
    _quantity->setPlaceholderText(QStringLiteral("Max: ") +
                                  NumberFormat::decimal(_chosenBatch->currentStock));
}

// Checks partner, batch and quantity in that order. The focus chain in send tests in the same
// order, so the message and the focused entry agree; a change to one needs the same change in the
// other.
QString TransferStockSheet::entryError(const std::optional<PartnerBusiness>& partner,
                                       const std::optional<ProductBatch>& batch,
                                       const QString& quantityText) {
    if (!partner)
        return QStringLiteral("Please select a partner business.");
    if (!batch)
        return QStringLiteral("Please select a product and batch.");
    const std::optional<double> quantity = NumberInput::parse(quantityText.trimmed());
    // Written as a negated comparison so that a value that is not a number is refused as well as
    // zero and negatives.
    if (!quantity || !(*quantity > 0))
        return QStringLiteral("Please enter a valid transfer quantity.");
    // The whole stock may go: with 5 available, 5 passes and 5.5 is refused.
    if (*quantity > batch->currentStock)
        return QStringLiteral("Cannot transfer more than available stock (") +
               NumberFormat::decimal(batch->currentStock) + QStringLiteral(").");
    return QString();
}

void TransferStockSheet::send() {
    // Ctrl+Enter calls this method directly, without the button, so the busy state has to be
    // tested here too.
    if (_send->isBusy())
        return;
    const QString error = entryError(_partner, _chosenBatch, _quantity->text());
    if (!error.isEmpty()) {
        SnackBar::show(this, error);
        // The keyboard goes to the entry to mend, as Tab does: what is typed replaces what was refused.
        QLineEdit* fault = !_partner       ? static_cast<QLineEdit*>(_search)
                           : !_chosenBatch ? static_cast<QLineEdit*>(_product)
                                           : _quantity;
        fault->setFocus(Qt::TabFocusReason);
        return;
    }
    // A reason left from an earlier attempt is removed before the new one.
    _refusal->hide();
    // entryError came back empty, so the partner, the batch and a parsable quantity are all
    // present; the dereferences in the call below depend on that.
    _send->setBusy(true);
    // Prices left empty are taken from the batch by the store; the fields take no negative number.
    const bool sent = _partners.sendTransfer(_partner->id, _partner->name, _partner->phone,
                                             _chosenBatch->id.value_or(QString()),
                                             *NumberInput::parse(_quantity->text().trimmed()), typed(_cost),
                                             typed(_selling), _notes->text().trimmed());
    _send->setBusy(false);
    if (!sent) {
        // The provider recorded the reason when its write failed. The sheet returns without
        // closing, so the entries can be corrected and sent again.
        _refusal->setText(_partners.error().value_or(QString()));
        _refusal->show();
        return;
    }
    // The product lists are read again after the write, provided a product provider is registered.
    if (auto* products = StateHolderRegistry::find<ProductProvider>())
        products->loadProducts();
    // The message is shown on the parent page because the sheet itself is closing; the sheet is
    // used only when it has no parent.
    QWidget* page = parentWidget();
    // Closes through accept, which does not pass through reject and its question about entries
    // that have just been sent.
    accept();
    SnackBar::show(page ? page : this, QStringLiteral("Stock transfer sent to partner store successfully!"),
                   SnackBar::Kind::success);
}

// Prices filled in by a batch count like typed ones, so they still bring up the question after the
// product is withdrawn. Text made of spaces alone does not count.
bool TransferStockSheet::hasEntries() const {
    return _partner || _chosenProduct || !_search->text().trimmed().isEmpty() ||
           !_quantity->text().trimmed().isEmpty() || !_cost->text().trimmed().isEmpty() ||
           !_selling->text().trimmed().isEmpty() || !_notes->text().trimmed().isEmpty();
}

void TransferStockSheet::reject() {
    // A question is already open, so another Escape or click on the close button does not open a
    // second one.
    if (_asking)
        return;
    // The flag is set once discarding is confirmed; without it the repeated call would ask again
    // instead of closing.
    if (!_discarding && hasEntries()) {
        [[maybe_unused]] auto asking = askBeforeDiscarding();
        return;
    }
    Sheet::reject();
}

// Confirming runs the callback, which calls reject a second time and so reaches the base class.
// Without a confirmation the sheet stays open and the last step allows the question to be asked
// again.
QCoro::Task<> TransferStockSheet::askBeforeDiscarding() {
    QPointer<TransferStockSheet> self(this);
    _asking = true;
    QCoro::Task<void> asking = AppConfirmDialog::show(
        this, QStringLiteral("Discard changes?"),
        QStringLiteral("What you entered for this transfer will be lost."), QStringLiteral("Discard"),
        AppTheme::current().color(Role::error), [self]() -> QCoro::Task<void> {
            if (self) {
                // Cleared before reject is called, which would otherwise return at its first check
                // and leave the sheet open.
                self->_asking = false;
                self->_discarding = true;
                self->reject();
            }
            co_return;
        });
    co_await asking;
    // The sheet may be gone by the time the dialog has finished, so the pointer is tested before
    // the flag is written.
    if (self)
        self->_asking = false;
}
