/*
 * The cart side of the POS screen is built once and then kept in step with PosProvider, which
 * holds the bill. Entries and buttons change the provider, and its changed() signal runs
 * refresh(), which rewrites texts, visibility, enabled states and the checkout button. The tile
 * reports clicks by row, and eventFilter() catches keys on the list; both are turned into product
 * and batch ids here. The panel keeps one amount of its own, _tendered, the money handed over
 * beyond the bill, so that change can be shown. The checkout itself is a callback given by the
 * owner.
 */
#include "features/pos/presentation/widgets/pos_cart_panel.h"

#include "core/models/customer.h"
#include "core/theme/app_theme.h"
#include "core/utils/count_text.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/number_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/row_action_buttons.h"
#include "core/widgets/snack_bar.h"
#include "features/customer/data/customer_repository.h"
#include "features/pos/presentation/dialogs/pos_held_sales_dialog.h"
#include "features/pos/presentation/models/pos_cart_model.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_cart_item_tile.h"
#include "features/pos/presentation/widgets/pos_colors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Also subtracted twice from the width in applySize(), which compares the room inside the margins.
constexpr int kMargin = 12;

// The three lists run in parallel: the combo box index picks the provider's method from this one,
// and refresh() finds the index back from the method. An entry added or moved in one has to be
// added or moved in the others.
const QStringList kMethods = {QStringLiteral("cash"), QStringLiteral("upi"), QStringLiteral("card"),
                              QStringLiteral("bank"), QStringLiteral("credit")};
const QStringList kWideEntries = {QStringLiteral("Cash"), QStringLiteral("UPI / QR"), QStringLiteral("Card"),
                                  QStringLiteral("Bank Transfer"), QStringLiteral("Credit")};
const QStringList kNarrowEntries = {QStringLiteral("Cash"), QStringLiteral("UPI / QR Code"),
                                    QStringLiteral("Card / POS"), QStringLiteral("Bank Transfer"),
                                    QStringLiteral("Credit Account")};

// QLabel detects rich text by itself, so without this a text containing markup would be rendered
// instead of shown as written.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* amountLabel(QWidget* parent) {
    QLabel* label = plainLabel(QString(), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A missing or empty state reads as "Bihar" in this text; the customer record is not changed. The
// search list and the bill's chosen customer both use it, so they read alike.
QString customerLabel(const Customer& customer) {
    const QString state =
        customer.stateName && !customer.stateName->isEmpty() ? *customer.stateName : QStringLiteral("Bihar");
    return customer.name + QStringLiteral(" (") + state + QLatin1Char(')');
}

// The button shows no text, so the tip also serves as the name a screen reader speaks.
QToolButton* iconButton(const QString& icon, const QColor& color, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(icon, color, 22));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}
} // namespace

// build() comes first because refresh() writes to the widgets it makes. The provider is held by
// reference and has to outlive the panel. The checkout callback may be empty, so it is tested
// before each call.
PosCartPanel::PosCartPanel(PosProvider& pos, std::function<void()> checkout, QWidget* parent)
    : QWidget(parent), _pos(pos), _checkoutAction(std::move(checkout)) {
    build();
    connect(&_pos, &PosProvider::changed, this, &PosCartPanel::refresh);
    // A part payment typed before the panel was made (another visit of the screen) shows as typed.
    if (_pos.isPartialPayment() && _pos.paymentMethod() != QLatin1String("credit"))
        _paid->setText(NumberFormat::money(_pos.paidAmount()));
    // syncPaidField() leaves a part payment above 0 as it stands in the field, so the text set
    // just above survives this call.
    refresh();
}

// body and column are reused on the way down: from _bottom on they point at the totals area, and
// column then at its first and second column in turn. Where a widget ends up therefore depends on
// where in this method it is added.
void PosCartPanel::build() {
    const AppTheme theme = AppTheme::of(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The body follows the viewport's size, which lets the stretch given to the lines take the
    // spare height. It scrolls once the panel is lower than the body's minimum.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* body = new QWidget;
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(8);

    // Header.
    auto* header = new QHBoxLayout;
    QLabel* title = plainLabel(QStringLiteral("Current Sale Cart"), body);
    QFont titleFont = theme.textStyle(AppTheme::TextRole::titleMedium).font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    _held = new QPushButton(AppIcons::icon(QStringLiteral("pause_circle"), PosColors::warning(), 18),
                            QString(), body);
    _held->setObjectName(QStringLiteral("pos_held_sales"));
    // A text button: amber on the panel's own surface, not on the filled buttons' blue.
    _held->setProperty("variant", "text");
    _held->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; padding: 6px 10px; }").arg(PosColors::warning().name()));
    connect(_held, &QPushButton::clicked, this, &PosCartPanel::showHeldSalesDialog);
    header->addWidget(_held);
    _hold = iconButton(QStringLiteral("pause"), PosColors::accent(), QStringLiteral("Hold Sale"), body);
    connect(_hold, &QToolButton::clicked, this, &PosCartPanel::holdSale);
    header->addWidget(_hold);
    _clear = iconButton(QStringLiteral("delete"), theme.color(AppTheme::ColorRole::error),
                        QStringLiteral("Clear Cart"), body);
    connect(_clear, &QToolButton::clicked, this, &PosCartPanel::clearCart);
    header->addWidget(_clear);
    column->addLayout(header);

    // Customer.
    _customerLabel = plainLabel(QString(), body);
    column->addWidget(_customerLabel);
    // Every live customer of the store can be found by typing, not only those a screen lists.
    _customer = new PickerField(
        [this](const QString& text, int limit) {
            QList<PickerField::Choice> choices;
            // The picker hands back just an id, while the chosen handler below needs the whole
            // customer, so the matches of the latest lookup are kept here.
            _customerMatches.clear();
            if (text.isEmpty())
                choices.append({QString(), walkInEntry, QString()});
            // A failed lookup is logged and the picker gets what was gathered before it. With
            // nothing typed that includes the walk-in entry, so a sale without a customer can go
            // on.
            try {
                for (const Customer& customer : CustomerRepository().lookup(text, limit)) {
                    _customerMatches.insert(customer.id.value_or(QString()), customer);
                    choices.append(
                        {customer.id.value_or(QString()), customerLabel(customer), customer.phone});
                }
            } catch (const std::exception& e) {
                qWarning().noquote() << "PosCartPanel: cannot look the customers up:" << e.what();
            }
            return choices;
        },
        body);
    _customer->setObjectName(QStringLiteral("pos_customer"));
    _customer->setLimit(customerLimit);
    _customer->setPlaceholderText(walkInEntry);
    connect(_customer, &PickerField::chosen, this, [this](const QString& id) {
        // An empty id is the walk-in entry. An id that is not among the latest matches also leaves
        // the bill without a customer.
        _pos.setSelectedCustomer(id.isEmpty() || !_customerMatches.contains(id)
                                     ? std::nullopt
                                     : std::optional<Customer>(_customerMatches.value(id)));
        // The walk-in entry shows as the empty field's hint.
        showCustomer();
    });
    column->addWidget(_customer);
    _customerError = plainLabel(QStringLiteral("Customer required for partial/credit bills"), body);
    _customerError->setStyleSheet(
        QStringLiteral("color: %1;").arg(theme.color(AppTheme::ColorRole::error).name()));
    column->addWidget(_customerError);

    // Lines.
    _linesStack = new QStackedWidget(body);
    _lines = new QListView(_linesStack);
    _lines->setObjectName(QStringLiteral("pos_cart_lines"));
    // The list shows the provider's own model, and the handlers below use its row numbers as
    // positions in cartItems(), so the two must keep the same order.
    _lines->setModel(_pos.cartModel());
    _tile = new PosCartItemTile([this] { return _pos.isSubmitting(); }, _lines);
    _lines->setItemDelegate(_tile);
    _lines->setFrameShape(QFrame::NoFrame);
    _lines->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _lines->setSelectionMode(QAbstractItemView::SingleSelection);
    _lines->setMouseTracking(true);
    _lines->viewport()->setAutoFillBackground(false);
    _lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lines->setResizeMode(QListView::Adjust);
    // One line at least; the rest of the height goes to the lines, which scroll in their own list.
    _lines->setMinimumHeight(PosCartItemTile::rowHeight + 4);
    // The filter sees key presses before the list does, so B, for example, opens the batch menu
    // instead of starting the list's type-ahead search.
    _lines->installEventFilter(this);
    connect(_tile, &PosCartItemTile::quantityStepped, this, [this](int row, int delta) {
        // Product and batch together name the line, since the product alone would not tell two
        // batches of it apart.
        const PosCartItem& item = _pos.cartItems().at(row);
        _pos.updateQuantity(item.productId(), item.batchId(), delta);
    });
    connect(_tile, &PosCartItemTile::removeRequested, this, [this](int row) {
        const PosCartItem& item = _pos.cartItems().at(row);
        _pos.removeFromCart(item.productId(), item.batchId());
    });
    connect(_tile, &PosCartItemTile::batchChoiceRequested, this, &PosCartPanel::chooseBatch);
    // The current line's buttons take Tab after the lines, each pressed by Enter or Space as clicked.
    new RowActionButtons(
        _lines, 0, [this](const QModelIndex& index) { return _tile->actionsFor(index); },
        [this](const QRect& line, const QModelIndex& index) { return _tile->actionRects(line, index); },
        [this](const QString& key, const QModelIndex& index) { _tile->press(key, index, _lines); });
    // The newest line, or the one whose quantity just changed, is the current one, so the cashier sees
    // what was just added and the keys work on it.
    connect(_pos.cartModel(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        _lines->setCurrentIndex(_pos.cartModel()->index(first, 0));
    });
    connect(_pos.cartModel(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // A change that spans several rows does not point to one line, so the current line
                // stays as it is.
                if (topLeft.row() == bottomRight.row()) {
                    _lines->setCurrentIndex(_pos.cartModel()->index(topLeft.row(), 0));
                    _lines->scrollTo(_lines->currentIndex());
                }
            });
    auto* empty = plainLabel(QStringLiteral("Cart is empty. Tap products to add."), _linesStack);
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: %1;").arg(theme.color(AppTheme::ColorRole::hint).name()));
    // The order of these two calls gives the page numbers refresh() uses: 0 for the empty text, 1
    // for the lines.
    _linesStack->addWidget(empty);
    _linesStack->addWidget(_lines);
    // The lines take what the rest leaves, never what they would like: a wrapped label makes the
    // panel's height follow the size hints, and the list's own hint would push the totals and the
    // checkout button off a 768-pixel screen.
    _linesStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    column->addWidget(_linesStack, 1);

    // Under the lines, always in view: totals, payment, net payable, paid, due or change, checkout.
    _bottom = new QWidget(body);
    _bottom->setObjectName(QStringLiteral("pos_cart_totals"));
    auto* bottom = new QVBoxLayout(_bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(6);
    column->addWidget(_bottom);
    body = _bottom;
    column = bottom;
    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("pos_cart_divider"));
    column->addWidget(divider);
    // Two columns side by side on a short, wide panel (the totals and payment entries, then what is
    // paid and the checkout), one under the other otherwise.
    _bottomColumns = new QBoxLayout(QBoxLayout::TopToBottom);
    _bottomColumns->setSpacing(6);
    column->addLayout(_bottomColumns);
    // The first of the two columns; the second is made after the discount.
    column = new QVBoxLayout;
    column->setSpacing(6);
    _bottomColumns->addLayout(column, 1);

    // Totals.
    _totals = new QGridLayout;
    _totals->setVerticalSpacing(2);
    // Appends a row and hands its two labels back through the references, so that refresh() can
    // fill the amount and hide both together.
    const auto addRow = [&](const QString& text, QLabel*& labelOut, QLabel*& amountOut) {
        const int row = _totals->rowCount();
        labelOut = plainLabel(text, body);
        amountOut = amountLabel(body);
        _totals->addWidget(labelOut, row, 0);
        _totals->addWidget(amountOut, row, 1);
    };
    // The taxable row stays visible, so its label needs no member.
    QLabel* taxableLabel = nullptr;
    addRow(QStringLiteral("Taxable Amount:"), taxableLabel, _taxable);
    addRow(QStringLiteral("CGST:"), _cgstLabel, _cgst);
    addRow(QStringLiteral("SGST:"), _sgstLabel, _sgst);
    addRow(QStringLiteral("IGST:"), _igstLabel, _igst);
    addRow(QStringLiteral("Cess:"), _cessLabel, _cess);
    addRow(QStringLiteral("Round Off:"), _roundOffLabel, _roundOff);
    column->addLayout(_totals);

    // Payment mode and discount.
    _paymentBox = new QWidget(body);
    _paymentGrid = new QGridLayout(_paymentBox);
    _paymentGrid->setContentsMargins(0, 0, 0, 0);
    _payment = new QComboBox(_paymentBox);
    _payment->setObjectName(QStringLiteral("pos_payment_mode"));
    _payment->addItems(kWideEntries);
    // activated() comes from the user's choice and not from setCurrentIndex(), so refresh() can
    // set the entry without sending the method back to the provider.
    connect(_payment, &QComboBox::activated, this,
            [this](int index) { _pos.setPaymentMethod(kMethods.value(index, QStringLiteral("cash"))); });
    _discount = new NumberField(NumberField::Kind::money, _paymentBox);
    _discount->setObjectName(QStringLiteral("pos_discount"));
    _discount->setPlaceholderText(QStringLiteral("Discount"));
    connect(_discount, &NumberField::edited, this,
            [this](std::optional<double> value) { _pos.setDiscount(value.value_or(0)); });
    // Enter in the discount field starts the checkout. An empty cart, a running checkout or an
    // empty callback makes it do nothing.
    connect(_discount, &QLineEdit::returnPressed, this, [this] {
        if (!_pos.cartItems().isEmpty() && !_pos.isSubmitting() && _checkoutAction)
            _checkoutAction();
    });
    column->addWidget(_paymentBox);
    _discountProblem = plainLabel(QString(), body);
    _discountProblem->setObjectName(QStringLiteral("pos_discount_problem"));
    _discountProblem->setStyleSheet(
        QStringLiteral("color: %1;").arg(theme.color(AppTheme::ColorRole::error).name()));
    _discountProblem->hide();
    connect(_discount, &NumberField::problemChanged, this, [this] { showDiscountProblem(); });
    column->addWidget(_discountProblem);
    // Keeps the entries at the top when the column beside them is taller.
    column->addStretch();
    column = new QVBoxLayout;
    column->setSpacing(6);
    _bottomColumns->addLayout(column, 1);

    // Net payable.
    auto* netBox = new QFrame(body);
    netBox->setObjectName(QStringLiteral("pos_net_box"));
    QColor tint = PosColors::accent();
    tint.setAlphaF(0.10);
    // The selector goes by object name because a rule for QFrame would reach the labels inside as
    // well, QLabel being a QFrame, and draw a border round each of them.
    netBox->setStyleSheet(
        QStringLiteral("#pos_net_box { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(AppTheme::css(tint), PosColors::accent().name()));
    auto* netRow = new QHBoxLayout(netBox);
    netRow->setContentsMargins(12, 4, 12, 4);
    QLabel* netLabel = plainLabel(QStringLiteral("NET PAYABLE:"), netBox);
    QFont netLabelFont = theme.textStyle(AppTheme::TextRole::titleSmall).font();
    netLabelFont.setBold(true);
    netLabel->setFont(netLabelFont);
    netRow->addWidget(netLabel);
    _net = new FitTextLabel(QString(), netBox);
    _net->setObjectName(QStringLiteral("pos_net_total"));
    QFont netFont = theme.textStyle(AppTheme::TextRole::headlineSmall).font();
    netFont.setBold(true);
    _net->setFont(netFont);
    _net->setColor(PosColors::accent());
    netRow->addWidget(_net, 1, Qt::AlignRight);
    column->addWidget(netBox);

    // Paid amount: the label, the field and "Full Paid" on one line, the note under them.
    _paidRow = new QWidget(body);
    auto* paidGrid = new QGridLayout(_paidRow);
    paidGrid->setContentsMargins(0, 0, 0, 0);
    paidGrid->setVerticalSpacing(2);
    paidGrid->addWidget(plainLabel(QStringLiteral("Paid Amount"), _paidRow), 0, 0);
    _paid = new NumberField(NumberField::Kind::money, _paidRow);
    _paid->setObjectName(QStringLiteral("pos_paid"));
    // paidEdited() separates what pays the bill from what is change. A change of the field's
    // problem runs refresh() because the note under the field shows it.
    connect(_paid, &NumberField::edited, this, &PosCartPanel::paidEdited);
    connect(_paid, &NumberField::problemChanged, this, &PosCartPanel::refresh);
    // For the FocusOut event: the text is brought in line when the cashier leaves the field, not
    // during typing.
    _paid->installEventFilter(this);
    paidGrid->addWidget(_paid, 0, 1);
    paidGrid->setColumnStretch(1, 1);
    _fullPaid = new QPushButton(QStringLiteral("Full Paid"), _paidRow);
    _fullPaid->setObjectName(QStringLiteral("pos_full_paid"));
    // The text is set here because syncPaidField() does not write into a focused field. A total of
    // 0 leaves the field empty.
    connect(_fullPaid, &QPushButton::clicked, this, [this] {
        _tendered.reset();
        _pos.setIsPartialPayment();
        const double total = _pos.gstSummary().grandTotal;
        _paid->setText(total > 0 ? NumberFormat::money(total) : QString());
        refresh();
    });
    paidGrid->addWidget(_fullPaid, 0, 2);
    _paidNote = plainLabel(QString(), _paidRow);
    _paidNote->setObjectName(QStringLiteral("pos_paid_note"));
    paidGrid->addWidget(_paidNote, 1, 1, 1, 2);
    column->addWidget(_paidRow);

    // Due.
    _dueBox = new NoticeBox(NoticeBox::TextStyle::body, body);
    _dueBox->setObjectName(QStringLiteral("pos_due_box"));
    _dueBox->setIcon(QStringLiteral("pending"));
    _dueBox->setCaption(QStringLiteral("DUE / CREDIT AMOUNT:"));
    column->addWidget(_dueBox);
    _changeBox = new NoticeBox(NoticeBox::TextStyle::body, body);
    _changeBox->setObjectName(QStringLiteral("pos_change_box"));
    _changeBox->setIcon(QStringLiteral("payments"));
    _changeBox->setCaption(QStringLiteral("CHANGE TO RETURN:"));
    // Fixed here, whereas the due box gets its accent in refresh(), where it depends on the
    // customer.
    _changeBox->setAccent(PosColors::success());
    column->addWidget(_changeBox);

    // Checkout.
    _checkout = new BusyButton(QString(), body);
    _checkout->setObjectName(QStringLiteral("pos_checkout"));
    _checkout->setMinimumHeight(44);
    _checkout->setProgressColor(Qt::white);
    connect(_checkout, &QPushButton::clicked, this, [this] {
        if (_checkoutAction)
            _checkoutAction();
    });
    column->addWidget(_checkout);
    // Comes last, since it arranges the columns, the payment grid and the list made above. The
    // payment mode and the discount stand in no layout cell until this call.
    applySize();
}

// Returning true keeps a key from the list. That holds for +, − and Delete even when the action is
// refused, so during a checkout they do nothing at all.
bool PosCartPanel::eventFilter(QObject* watched, QEvent* event) {
    // The focus has already moved when this event arrives, so syncPaidField() may rewrite the
    // text. The event still goes on to the field.
    if (watched == _paid && event->type() == QEvent::FocusOut)
        syncPaidField();
    if (watched == _lines && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift and the keypad are let through, because + needs Shift on many keyboards.
        // Combinations with Ctrl, Alt or Meta are left to shortcuts.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QWidget::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Plus:
        // Where + and = share a key, this makes it work without Shift.
        case Qt::Key_Equal:
            stepCurrentLine(+1);
            return true;
        case Qt::Key_Minus:
            stepCurrentLine(-1);
            return true;
        case Qt::Key_Delete:
            removeCurrentLine();
            return true;
        case Qt::Key_B: {
            const int row = currentLine();
            // Without a line the key is passed on to the list.
            if (row < 0)
                break;
            // The same anchor as for a click on the batch, so the menu opens in one place for
            // mouse and keyboard.
            const QRect rect = _lines->visualRect(_pos.cartModel()->index(row, 0));
            const QRect batch = _tile->partsFor(rect).batch;
            chooseBatch(row, _lines->viewport()->mapToGlobal(batch.bottomLeft()));
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Falls back to the last line when the list has no current row or one past the end: with 3 lines
// and no current one the result is 2. An empty cart gives -1, which callers must test before they
// index the cart.
int PosCartPanel::currentLine() const {
    const int count = int(_pos.cartItems().size());
    if (count == 0)
        return -1;
    const QModelIndex current = _lines->currentIndex();
    return current.isValid() && current.row() < count ? current.row() : count - 1;
}

// The result tells whether the step was sent to the provider. It is refused on an empty cart and
// during a checkout, when the lines being billed must not change.
bool PosCartPanel::stepCurrentLine(int delta) {
    const int row = currentLine();
    if (row < 0 || _pos.isSubmitting())
        return false;
    const PosCartItem& item = _pos.cartItems().at(row);
    _pos.updateQuantity(item.productId(), item.batchId(), delta);
    return true;
}

// Turns the wanted quantity into the difference the provider takes: 12 wanted with 3 on the line
// sends +9. An equal quantity sends nothing and still counts as done.
bool PosCartPanel::setCurrentLineQuantity(int quantity) {
    const int row = currentLine();
    if (row < 0 || _pos.isSubmitting() || quantity < 1) {
        // The cashier is told when there is no line; a quantity below 1 or a running checkout
        // returns false without a message.
        if (row < 0)
            SnackBar::show(this, noLineMessage, SnackBar::Kind::failure, 3000);
        return false;
    }
    const PosCartItem& item = _pos.cartItems().at(row);
    if (quantity != item.quantity)
        _pos.updateQuantity(item.productId(), item.batchId(), quantity - item.quantity);
    return true;
}

// Refuses in the same cases as stepCurrentLine() and asks no question, unlike clearing the whole
// cart.
bool PosCartPanel::removeCurrentLine() {
    const int row = currentLine();
    if (row < 0 || _pos.isSubmitting())
        return false;
    const PosCartItem& item = _pos.cartItems().at(row);
    _pos.removeFromCart(item.productId(), item.batchId());
    return true;
}

// The symbol is put in when the text is made, so labels written earlier keep the old one until
// refresh() runs.
QString PosCartPanel::money(double value) const {
    return _symbol + QLatin1Char(' ') + NumberFormat::money(value);
}

// The two fields and the cart model format amounts themselves and have to be told; refresh() then
// redoes the panel's own labels. The same symbol again ends early and saves that work.
void PosCartPanel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    _discount->setCurrencySymbol(symbol);
    _paid->setCurrencySymbol(symbol);
    _pos.cartModel()->setCurrencySymbol(symbol);
    refresh();
}

// Empties the field and does not itself call setDiscount().
void PosCartPanel::clearDiscount() {
    _discount->clear();
}

// The checkout keys are stored because refresh() builds them into the button's label. The other
// keys go straight into tool tips.
void PosCartPanel::setKeyHints(const QString& checkout, const QString& hold, const QString& recall,
                               const QString& customer) {
    _checkoutKeys = checkout;
    _customer->setToolTip(
        QStringLiteral("Type a name or phone number to find the customer; ↓ lists them • %1 comes here")
            .arg(customer));
    _hold->setToolTip(QStringLiteral("Hold Sale (%1)").arg(hold));
    _held->setToolTip(QStringLiteral("Recall a held sale (%1)").arg(recall));
    refresh();
}

// Runs at each refresh(), so it must not disturb a search. On a bill without a customer, and with
// none chosen in the field, both ids are empty and the letters typed so far stay. Without the
// focus, the field is set to the bill's customer or emptied.
void PosCartPanel::showCustomer() {
    const std::optional<Customer>& customer = _pos.selectedCustomer();
    const QString id = customer ? customer->id.value_or(QString()) : QString();
    const std::optional<PickerField::Choice>& shown = _customer->choice();
    // The bill's customer as itself (a recalled bill's too), unless the cashier is searching.
    if (_customer->hasFocus() && shown.value_or(PickerField::Choice{}).id == id)
        return;
    if (customer)
        _customer->setChoice(PickerField::Choice{id, customerLabel(*customer), customer->phone});
    else
        _customer->setChoice(std::nullopt);
}

// An emptied field is sent as 0 paid. Text that gives no value leaves the last amount and
// _tendered as they were.
void PosCartPanel::paidEdited(std::optional<double> value) {
    if (_paid->text().trimmed().isEmpty()) {
        _tendered.reset();
        _pos.setPaidAmount(0);
        return;
    }
    if (!value)
        return;
    // With a bill of 480 and 500 typed, _tendered becomes 500, the provider gets 480 and refresh()
    // shows 20 as change. The margin of 0.001 keeps rounding noise in the doubles from counting as
    // change.
    const double total = _pos.gstSummary().grandTotal;
    // More than the bill: the bill is paid in full and the rest is change, shown, not recorded.
    if (_pos.paymentMethod() != QLatin1String("credit") && total > 0 && *value > total + 0.001) {
        // Set before the provider is called, so that a refresh() run by that call already sees it.
        _tendered = *value;
        // If the provider already holds the full amount there is nothing to send, yet the change
        // may differ: going from 500 to 5000 on a bill of 480 moves it from 20 to 4520. refresh()
        // is then called directly.
        if (_pos.paidAmount() != total || _pos.isPartialPayment())
            _pos.setPaidAmount(total);
        else
            refresh();
        return;
    }
    // An amount up to the bill leaves no change, so a larger one typed earlier is forgotten.
    _tendered.reset();
    _pos.setPaidAmount(*value);
}

void PosCartPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applySize();
}

// Runs at the end of build() and on each resize, and settles two separate matters: whether the
// entries under the lines stand side by side, and whether the panel is narrow enough for the card
// form.
void PosCartPanel::applySize() {
    // A short window (800×600) leaves the lines room for a few of them only with the entries under
    // them side by side.
    const bool split = height() < shortHeight && width() - 2 * kMargin >= splitWidth;
    // Done before the early return below, because a new height can switch the columns while the
    // width stays in the same class.
    _bottomColumns->setDirection(split ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _bottomColumns->setSpacing(split ? 16 : 6);
    const bool narrow = width() - 2 * kMargin < narrowWidth;
    // The rest is needed when the width class changes. An empty grid marks the first call, which
    // has to place the widgets even if _narrow already has the right value.
    if (narrow == _narrow && _paymentGrid->count() > 0)
        return;
    _narrow = narrow;
    // The form is set before the layout, since the layout asks the tile for its size hint: 60 high
    // in the row form, 104 in the card form.
    _tile->setCardForm(narrow);
    _lines->doItemsLayout();
    const QStringList& entries = narrow ? kNarrowEntries : kWideEntries;
    // Renaming the entries in place keeps the chosen index, which clearing and refilling the box
    // would lose.
    for (int i = 0; i < entries.size(); ++i)
        _payment->setItemText(i, entries.at(i));
    // Both widgets leave their old cells before they get new ones: one under the other when
    // narrow, side by side when wide.
    _paymentGrid->removeWidget(_payment);
    _paymentGrid->removeWidget(_discount);
    if (narrow) {
        _paymentGrid->addWidget(_payment, 0, 0);
        _paymentGrid->addWidget(_discount, 1, 0);
    } else {
        _paymentGrid->addWidget(_payment, 0, 0);
        _paymentGrid->addWidget(_discount, 0, 1);
        _paymentGrid->setColumnStretch(0, 1);
        _paymentGrid->setColumnStretch(1, 1);
    }
}

// Decides the text by the first case that applies: money tendered, 0 for credit, a part payment as
// typed, else the full total. It may also drop _tendered, so refresh() runs it before it works out
// the change.
void PosCartPanel::syncPaidField() {
    const double total = _pos.gstSummary().grandTotal;
    // Change is given only while what was handed over still covers the bill.
    if (_tendered && (_pos.paymentMethod() == QLatin1String("credit") || _pos.isPartialPayment() ||
                      _pos.cartItems().isEmpty() || *_tendered < total - 0.001))
        _tendered.reset();
    // Placed after the test above, so stale change is dropped even during typing while the typed
    // text stays. If 500 was handed over and a full-payment bill rises from 480 to 520, _tendered
    // goes at once and the field shows 520 when it is without the focus.
    if (_paid->hasFocus())
        return;
    QString text = _paid->text();
    if (_tendered) {
        text = NumberFormat::money(*_tendered);
    } else if (_pos.paymentMethod() == QLatin1String("credit")) {
        text = NumberFormat::money(0);
    } else if (_pos.isPartialPayment()) {
        // A part payment above 0 keeps the text as the cashier typed it; one of 0 is written out,
        // so that no old amount stays in the field.
        if (_pos.paidAmount() == 0 && text != NumberFormat::money(_pos.paidAmount()))
            text = NumberFormat::money(0);
    } else {
        text = total > 0 ? NumberFormat::money(total) : QString();
    }
    if (text != _paid->text())
        _paid->setText(text);
}

// Called when the field's own problem changes and by refresh() when the bill changes, since either
// can bring or lift a message.
void PosCartPanel::showDiscountProblem() {
    // What the field refuses as typed (a minus sign) comes first, then a discount above the bill.
    QString problem = _discount->problem();
    if (problem.isEmpty() && _pos.discountAboveBill())
        problem = PosRepository::discountAboveBillMessage(_symbol, *_pos.discountAboveBill());
    _discountProblem->setText(problem);
    _discountProblem->setVisible(!problem.isEmpty());
}

// Rewrites the panel from the provider's values instead of tracking what changed, so a signal
// without details is enough to drive it. The flags worked out at the top are shared by the
// sections below.
void PosCartPanel::refresh() {
    syncPaidField();
    const GstInvoiceSummaryResult& summary = _pos.gstSummary();
    const bool running = _pos.isSubmitting();
    const bool hasLines = !_pos.cartItems().isEmpty();
    // One line with a quantity of at least 1 is enough; a cart whose lines are all below that
    // leaves the checkout button disabled.
    bool billable = false;
    for (const PosCartItem& item : _pos.cartItems())
        billable = billable || item.quantity >= 1;
    const double due = _pos.dueAmount();
    // A rest of up to 0.001 is taken for rounding noise and counts as paid.
    const bool hasDue = due > 0.001;
    const auto& customer = _pos.selectedCustomer();
    // A customer without an id, or with a blank one, counts as missing too, since a due amount has
    // to belong to an identifiable customer. A bill paid in full needs none.
    const bool customerMissing = hasDue && (!customer || !customer->id || customer->id->trimmed().isEmpty());
    const QColor red = AppTheme::of(this).color(AppTheme::ColorRole::error);

    // Header.
    _held->setVisible(!_pos.heldSales().isEmpty());
    _held->setText(QStringLiteral("Held (%1)").arg(_pos.heldSales().size()));
    _hold->setVisible(hasLines);
    _clear->setVisible(hasLines);
    _clear->setEnabled(!running);

    // Customer.
    _customerLabel->setText(customerMissing ? QStringLiteral("Customer (Required for Dues) *")
                                            : QStringLiteral("Select Customer (Place of Supply)"));
    _customerError->setVisible(customerMissing);
    showCustomer();
    _customer->setEnabled(!running);

    // The last line went while the cashier worked on the lines (or a line's button): the keyboard is not
    // left on nothing.
    const bool linesHadFocus = _lines->hasFocus() || _lines->isAncestorOf(QApplication::focusWidget());
    // The focus was read before this switch because the switch hides the list, and a hidden widget
    // loses the focus.
    _linesStack->setCurrentIndex(hasLines ? 1 : 0);
    if (!hasLines && linesHadFocus)
        emit searchResumes(false);

    // Totals.
    _taxable->setText(money(summary.taxableValue));
    // CGST and SGST show as a pair as soon as one of them is above 0; the IGST, cess and round-off
    // rows come and go on their own.
    const bool split = summary.cgstAmount > 0 || summary.sgstAmount > 0;
    for (QLabel* label : {_cgstLabel, _cgst, _sgstLabel, _sgst})
        label->setVisible(split);
    _cgst->setText(money(summary.cgstAmount));
    _sgst->setText(money(summary.sgstAmount));
    _igstLabel->setVisible(summary.igstAmount > 0);
    _igst->setVisible(summary.igstAmount > 0);
    _igst->setText(money(summary.igstAmount));
    _cessLabel->setVisible(summary.cessAmount > 0);
    _cess->setVisible(summary.cessAmount > 0);
    _cess->setText(money(summary.cessAmount));
    // Compared with 0 in both directions, since a total can be rounded up or down. A round-off of
    // 0.40 gets a + in front of the currency symbol.
    _roundOffLabel->setVisible(summary.roundOff != 0);
    _roundOff->setVisible(summary.roundOff != 0);
    _roundOff->setText((summary.roundOff > 0 ? QStringLiteral("+") : QString()) + money(summary.roundOff));

    // Payment.
    _payment->setCurrentIndex(std::max(0, int(kMethods.indexOf(_pos.paymentMethod()))));
    _payment->setEnabled(!running);
    _discount->setEnabled(!running);
    showDiscountProblem();
    _net->setText(money(summary.grandTotal));
    const bool credit = _pos.paymentMethod() == QLatin1String("credit");
    _paidRow->setVisible(!credit);
    _paid->setEnabled(!running);
    _fullPaid->setEnabled(!running);
    // A refused entry (a minus sign) is said in place of the note, in red.
    const QString paidProblem = _paid->problem();
    _paidNote->setText(!paidProblem.isEmpty()    ? paidProblem
                       : _pos.isPartialPayment() ? QStringLiteral("Partial payment entered")
                                                 : QStringLiteral("Full payment"));
    // The empty style sheet takes the red off again once the problem is gone.
    _paidNote->setStyleSheet(paidProblem.isEmpty() ? QString()
                                                   : QStringLiteral("color: %1;").arg(red.name()));

    // Due.
    _dueBox->setVisible(hasDue);
    _dueBox->setAccent(customerMissing ? red : PosColors::warning());
    QString dueText = money(due);
    if (customerMissing)
        dueText += QLatin1Char('\n') + PosProvider::customerRequiredError;
    _dueBox->setText(dueText);
    _dueBox->setIcon(customerMissing ? QStringLiteral("error") : QStringLiteral("pending"));
    // 500 handed over for 480 gives 20. On credit or with nothing tendered the result is 0 and the
    // box stays hidden.
    const double change = _tendered && !credit ? *_tendered - summary.grandTotal : 0;
    _changeBox->setVisible(change > 0.001 && !hasDue);
    _changeBox->setText(money(change));

    // Checkout button: the first case that applies.
    QString icon = QStringLiteral("check_circle");
    QString label = QStringLiteral("Complete Sale (%1)").arg(_checkoutKeys);
    // The order matters: a missing customer implies a due amount, so testing hasDue first would
    // hide the request for a customer.
    if (running) {
        icon = QStringLiteral("hourglass_top");
        label = QStringLiteral("Processing...");
    } else if (!hasLines) {
        icon = QStringLiteral("remove_shopping_cart");
        label = QStringLiteral("No Items in Bill (Add Items First)");
    } else if (customerMissing) {
        icon = QStringLiteral("person_add");
        label = QStringLiteral("Select Customer to Complete");
    } else if (hasDue) {
        label = QStringLiteral("Complete Partial Sale (%1 Due)").arg(NumberFormat::money(due));
    }
    // A refused discount leaves the button grey as well as disabled: the bill cannot go through yet.
    const bool green = hasLines && !customerMissing && !_pos.discountAboveBill();
    // The checkout runs on this thread, so no spinner could turn: the label says it instead.
    _checkout->setText(label);
    _checkout->setIcon(AppIcons::icon(icon, green ? Qt::white : red.lighter(200), 20));
    // Colour and enabled state are decided separately. A missing customer makes the button grey
    // but leaves it clickable, while a running checkout disables it without making it grey.
    _checkout->setEnabled(billable && !running && !_pos.discountAboveBill());
    _checkout->setStyleSheet(
        green ? QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; "
                               "font-weight: 600; } QPushButton:disabled { color: #e0e0e0; }")
                    .arg(PosColors::success().name())
              : QStringLiteral("QPushButton { background: #9e9e9e; color: white; "
                               "border-radius: 8px; font-weight: 600; }"));
}

// The message and the return to the search wait for the provider to accept the hold.
void PosCartPanel::holdSale() {
    if (_pos.cartItems().isEmpty()) {
        SnackBar::show(this, QStringLiteral("Cannot hold sale: Cart has no items!"), SnackBar::Kind::failure,
                       4000);
        return;
    }
    if (_pos.holdCurrentSale()) {
        SnackBar::show(this, QStringLiteral("Sale put on hold"), SnackBar::Kind::info, 3000);
        emit searchResumes(true);
    }
}

void PosCartPanel::clearCart() {
    if (_pos.isSubmitting())
        return;
    // With no lines there is nothing to lose, so the question is skipped and the provider is
    // cleared at once.
    if (_pos.cartItems().isEmpty()) {
        _pos.clearCart();
        emit searchResumes(true);
        return;
    }
    // A long bill is not dropped by one stray click; a cashier who meant it confirms with Enter.
    QPointer<PosCartPanel> self(this);
    // open() below returns at once and the answer comes later. The dialog belongs to the window,
    // so the panel may be gone by then and is reached through the guarded pointer. The callback
    // also tests again that no checkout is running.
    auto* question = new AppConfirmDialog(
        window(), QStringLiteral("Clear Cart"),
        QStringLiteral("Remove all %1 from this bill?")
            .arg(CountText::of(_pos.cartItems().size(), QStringLiteral("line"))),
        QStringLiteral("Clear Cart"), AppTheme::of(this).color(AppTheme::ColorRole::error),
        [self]() -> QCoro::Task<void> {
            if (self && !self->_pos.isSubmitting()) {
                self->_pos.clearCart();
                emit self->searchResumes(true);
            }
            co_return;
        });
    // Nothing waits for the dialog or keeps a pointer to it, so it deletes itself on closing.
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->confirmButton()->setDefault(true);
    question->confirmButton()->setFocus();
    question->open();
}

void PosCartPanel::chooseBatch(int row, const QPoint& globalPos) {
    if (row < 0 || row >= _pos.cartItems().size() || _pos.isSubmitting())
        return;
    // A copy, because menu.exec() runs an event loop of its own in which the cart may change, and
    // a reference into cartItems() might not survive that.
    const PosCartItem item = _pos.cartItems().at(row);
    QMenu menu(this);
    for (const ProductBatch& batch : item.product.batches) {
        QString text = batch.batchNumber;
        // The stock appears in the narrow panel, where the card form also shows it next to the
        // batch.
        if (_narrow)
            text +=
                QStringLiteral(" (Stock: ") + NumberFormat::fixed(batch.currentStock, 0) + QLatin1Char(')');
        QAction* action = menu.addAction(text);
        action->setCheckable(true);
        action->setChecked(batch.id == item.batch.id);
        action->setData(batch.id.value_or(QString()));
    }
    // Null when the menu is closed without a choice.
    QAction* chosen = menu.exec(globalPos);
    if (!chosen)
        return;
    // The action carries just the batch id, so the batch is looked up again in the copied item.
    // Picking the ticked entry changes nothing.
    for (const ProductBatch& batch : item.product.batches)
        if (batch.id.value_or(QString()) == chosen->data().toString() && batch.id != item.batch.id)
            _pos.switchItemBatch(item.product, item.batchId(), batch);
}

// finished() comes whether the dialog is accepted or cancelled, so the search resumes in both
// cases.
void PosCartPanel::showHeldSalesDialog() {
    auto* dialog = new PosHeldSalesDialog(_pos, _symbol, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this] { emit searchResumes(false); });
    dialog->open();
}
