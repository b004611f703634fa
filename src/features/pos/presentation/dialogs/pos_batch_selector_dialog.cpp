/*
 * Lets the cashier put a count of one product into the cart from a batch they pick. A mouse press
 * on a card, its keyboard button and Enter all end in addRow, which closes the dialog only when
 * the provider took the batch. While the dialog is shown it filters the application's key presses,
 * so scanned text is collected in _typed before the focused widget sees it. Enter then goes to
 * endScan, which either raises _quantity or reports a wrong code in the note. With nothing typed,
 * the same Enter passes through to keyPressEvent and adds the current card.
 */
#include "features/pos/presentation/dialogs/pos_batch_selector_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/count_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/card_button_walk.h"
#include "core/widgets/row_action_buttons.h"
#include "features/pos/presentation/models/pos_batch_list_model.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/pos/presentation/widgets/pos_batch_card_delegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Runs before the dialog exists, as an argument to its base constructor, so it uses the current
// theme and leaves the row without a parent. Plain text keeps a product name with markup
// characters as written.
QWidget* heading(const QString& productName) {
    const AppTheme theme = AppTheme::current();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(AppIcons::label(QStringLiteral("inventory_2"), 24,
                                      theme.color(AppTheme::ColorRole::primaryText), row));
    auto* text = new QLabel(QStringLiteral("Select Batch for ") + productName, row);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(theme.textStyle(AppTheme::TextRole::titleLarge).font());
    layout->addWidget(text, 1);
    return row;
}

QPushButton* newCloseButton() {
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("batch_selector_close"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // Close instead of adding the current card.
    close->setAutoDefault(false);
    return close;
}

// The note above the cards and the cards under it.
QWidget* content() {
    // The constructor finds the note by its object name but the list by its type alone, so a
    // second QListView placed in here would make that lookup ambiguous.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* note = new QLabel(box);
    note->setObjectName(QStringLiteral("batch_selector_note"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->hide();
    column->addWidget(note);
    column->addWidget(new QListView(box), 1);
    return box;
}

bool isEnter(const QKeyEvent* key) {
    // Key_Return is the main key and Key_Enter the one on the number pad.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
} // namespace

// The base class takes the built widgets first; only then can findChild reach them for the
// members. A quantity below 1 is raised to 1, so 0 still adds one unit.
PosBatchSelectorDialog::PosBatchSelectorDialog(const Product& product, PosProvider& pos,
                                               const QString& currencySymbol, int quantity, QWidget* parent)
    : ResponsiveDialog(heading(product.name), content(), {newCloseButton()}, maxWidth, parent), _pos(pos),
      _quantity(std::max(quantity, 1)), _model(new PosBatchListModel(product, currencySymbol, this)),
      _list(findChild<QListView*>()), _note(findChild<QLabel*>(QStringLiteral("batch_selector_note"))),
      _close(findChild<QPushButton*>(QStringLiteral("batch_selector_close"))) {
    setWindowTitle(QStringLiteral("Select Batch"));
    _list->setObjectName(QStringLiteral("batch_list"));
    _list->setModel(_model);
    auto* delegate = new PosBatchCardDelegate(_list);
    _list->setItemDelegate(delegate);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setUniformItemSizes(true);
    _list->viewport()->setAutoFillBackground(false);
    // Without tracking, the list gets mouse moves only while a button is held, and the cards could
    // not follow a hovering pointer.
    _list->setMouseTracking(true);
    // Long lists scroll inside the dialog; short ones take the height they need.
    _list->setMinimumHeight(qMin(int(_model->rowCount()), 5) * PosBatchCardDelegate::cardHeight + 4);
    // A negative fefoRow() falls back to the first card. Without rows there is no current index,
    // and keyPressEvent leaves Enter to the base class.
    if (_model->rowCount() > 0)
        _list->setCurrentIndex(_model->index(qMax(0, _model->fefoRow())));
    connect(delegate, &PosBatchCardDelegate::pressed, this, &PosBatchSelectorDialog::addRow);
    // The current card's Add to Cart for the keyboard, ringed over the painted one; a batch without
    // stock has none.
    const auto inStock = [this](int row) { return _model->batchAt(row).currentStock > 0; };
    new RowActionButtons(
        _list, 0,
        [inStock](const QModelIndex& index) {
            // An empty list gives the card no keyboard button; the walk below skips the same cards
            // because it shares this test.
            if (!inStock(index.row()))
                return QList<RowAction>();
            return QList<RowAction>{{QStringLiteral("add"), QString(), QStringLiteral("Add to Cart"),
                                     CellTone::primary, RowAction::Face::filled}};
        },
        [](const QRect& cell, const QModelIndex&) {
            return QList<QRect>{PosBatchCardDelegate::buttonRect(cell)};
        },
        [this](const QString&, const QModelIndex& index) { addRow(index.row()); });
    // The cards are a stop of their own (the current one, which Enter adds), then each Add to Cart.
    // The chosen look goes with the keys: it leaves the cards when Tab moves on to Close.
    connect(qApp, &QApplication::focusChanged, _list->viewport(),
            [viewport = _list->viewport()] { viewport->update(); });
    auto* walk = new CardButtonWalk(_list, inStock, CardButtonWalk::Entry::view);
    // Tabbing out of the cards lands on Close in both directions; only the focus reason tells them
    // apart.
    connect(walk, &CardButtonWalk::tabbedPast, this, [this](bool forward) {
        _close->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    });
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    setFocusProxy(_list);
    showQuantity();
}

QString PosBatchSelectorDialog::note() const {
    // isVisible() is false until the dialog itself is on screen, so this gives an empty text
    // before that, even with a count already set in the label.
    return _note->isVisible() ? _note->text() : QString();
}

bool PosBatchSelectorDialog::addRow(int row) {
    // The range check must come before batchAt(row).
    if (row < 0 || row >= _model->rowCount() || _pos.isSubmitting())
        return false;
    const ProductBatch& batch = _model->batchAt(row);
    // Only some stock is asked for here, not enough for the whole count: with 3 in stock and a
    // count of 12 the provider is still asked, and its refusal leaves the dialog open.
    if (batch.currentStock <= 0 || !_pos.addToCart(_model->product(), batch, _quantity))
        return false;
    accept();
    return true;
}

void PosBatchSelectorDialog::showEvent(QShowEvent* event) {
    ResponsiveDialog::showEvent(event);
    // A scanner types into whichever of the dialog's controls has the keyboard.
    qApp->installEventFilter(this);
    // The cards take ↑/↓ and Enter at once: without this the scroll area around them has the focus
    // first and the cashier must press Tab.
    _list->setFocus(Qt::ActiveWindowFocusReason);
}

void PosBatchSelectorDialog::hideEvent(QHideEvent* event) {
    // Pairs with the install in showEvent, so a hidden dialog no longer looks at the application's
    // keys.
    qApp->removeEventFilter(this);
    ResponsiveDialog::hideEvent(event);
}

bool PosBatchSelectorDialog::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees events for every object of the application. The type test must precede the
    // cast, and the window test leaves keys of other windows alone. A taken key goes no further,
    // so it cannot also press a button or move the cards.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && takeScanKey(static_cast<QKeyEvent*>(event)))
        return true;
    return ResponsiveDialog::eventFilter(watched, event);
}

bool PosBatchSelectorDialog::takeScanKey(const QKeyEvent* key) {
    // Shift is let through, since capitals and many symbols need it; the other modifiers belong to
    // shortcuts.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // These keys edit a scan only once it has begun. Otherwise Enter adds the current card and Esc
    // closes the dialog.
    if (!_typed.isEmpty()) {
        if (isEnter(key)) {
            endScan();
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            _typed.chop(1);
            showTyped();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            _typed.clear();
            showTyped();
            return true;
        }
    }
    // Space is the focused button's until something is typed.
    const QString text = key->text();
    // Arrows, Tab and Enter carry no printable text and go on to the focused widget. A space
    // inside a code is kept, a leading one is not, so _typed never starts with a space.
    if (text.isEmpty() || !text.at(0).isPrint() || (text.at(0).isSpace() && _typed.isEmpty()))
        return false;
    _typed += text;
    showTyped();
    return true;
}

void PosBatchSelectorDialog::showTyped() {
    if (_typed.isEmpty()) {
        showQuantity();
        return;
    }
    // What is being typed shows as it comes, so none of it goes unseen.
    _note->setText(QStringLiteral("Typed: %1 (Enter counts it, Esc drops it)").arg(_typed));
    // Clears the error colour that an earlier wrong code may have left.
    _note->setStyleSheet(QString());
    _note->show();
}

void PosBatchSelectorDialog::endScan() {
    const QString typed = _typed.trimmed();
    // Emptied before the code is judged, so the next key starts a new scan whichever way this one
    // ends.
    _typed.clear();
    const Product& product = _model->product();
    // With the SKU "AB-1", typing "ab-1" and Enter takes the count from 1 to 2. Typed text is not
    // empty here, so a product without a SKU matches nothing.
    if (typed.compare(product.sku, Qt::CaseInsensitive) == 0) {
        ++_quantity;
        showQuantity();
        return;
    }
    // Nothing typed goes unsaid: a code of another product is not added in its place.
    _note->setText(QStringLiteral("“%1” is not %2. Choose a batch here (or Close), then scan the other "
                                  "product again.")
                       .arg(typed, product.name));
    _note->setStyleSheet(
        QStringLiteral("color: %1;").arg(AppTheme::of(this).color(AppTheme::ColorRole::error).name()));
    _note->show();
}

void PosBatchSelectorDialog::showQuantity() {
    // Both texts go in through one arg() call, so a "%1" inside a product name stays as it is.
    _note->setText(QStringLiteral("%1 of %2 go to the batch you choose.")
                       .arg(CountText::of(_quantity, QStringLiteral("unit")), _model->product().name));
    _note->setStyleSheet(QString());
    // A single unit is the normal case and needs no note.
    _note->setVisible(_quantity > 1);
}

void PosBatchSelectorDialog::keyPressEvent(QKeyEvent* event) {
    // Enter gets here only when the filter had no typed text to finish.
    if (isEnter(event) && _list->currentIndex().isValid()) {
        addRow(_list->currentIndex().row());
        return;
    }
    ResponsiveDialog::keyPressEvent(event);
}
