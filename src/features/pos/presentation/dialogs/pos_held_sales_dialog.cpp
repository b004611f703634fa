/*
 * Shows the held bills in a list and brings one back into the cart or drops it. The rows are
 * painted by a delegate whose button rectangles also serve the mouse hit test and the keyboard
 * buttons, so the three agree. Mouse, buttons and keys all lead to resume or discard, which work
 * on the provider by row number. The view is not changed there: a reset of the model runs refresh,
 * which picks the page and the current bill. Resuming over a filled cart goes through a question
 * whose answer arrives later by callback.
 */
#include "features/pos/presentation/dialogs/pos_held_sales_dialog.h"

#include "core/theme/app_theme.h"
#include "core/utils/count_text.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/row_action.h"
#include "core/widgets/row_action_buttons.h"
#include "features/pos/presentation/models/pos_held_sales_model.h"
#include "features/pos/presentation/providers/pos_provider.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>

namespace {
// The order counts: paint draws the actions in it, editorEvent takes hit 0 as Resume and 1 as
// Discard, and the keyboard buttons compare with the key at position 0.
const QList<RowAction>& heldActions() {
    static const QList<RowAction> actions{
        {QStringLiteral("resume"), QStringLiteral("play_circle"), QStringLiteral("Resume"),
         CellTone::success},
        {QStringLiteral("discard"), QStringLiteral("delete"), QStringLiteral("Discard"), CellTone::error},
    };
    return actions;
}

// One held bill: its title and detail on the left, Resume and Discard on the right.
class HeldSaleDelegate : public QStyledItemDelegate {
public:
    // The dialog is both the parent, which deletes the delegate, and the target of its clicks.
    explicit HeldSaleDelegate(PosHeldSalesDialog* dialog) : QStyledItemDelegate(dialog), _dialog(dialog) {}

    // Static, so the keyboard buttons can ask for the same places without a delegate at hand. The
    // strip ends 8 pixels before the row's right edge.
    static QList<QRect> actionRects(const QRect& rect) {
        return RowActionStrip::rects(rect.adjusted(0, 0, -8, 0), int(heldActions().size()), Qt::AlignRight);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The constructor's minimum height of 3 * 60 counts on this row height.
        return QSize(option.rect.width(), 60);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme theme = AppTheme::current();
        // The painter is shared by the rows; without save and restore this row's pen, font and
        // brush would carry over to the next.
        painter->save();
        painter->setPen(theme.color(AppTheme::ColorRole::divider));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        // Enter, Delete and ↓ act on the current bill: the ring tells which one.
        if (option.state & QStyle::State_HasFocus) {
            // The pen is 2 pixels wide and centred on its path, so the path is drawn 1 pixel
            // inside the row to keep the ring from being cut off.
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(theme.focusRingColor(), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 8, 8);
        }
        const QList<QRect> rects = actionRects(option.rect);
        // The text keeps 8 pixels from the row's edge and from the first button: with the row at 0
        // and that button at 300, it starts at 8, is 284 wide and ends at 292. Title and detail
        // share this box, one at its top and one at its bottom.
        const QRect text(option.rect.left() + 8, option.rect.top() + 8,
                         rects.first().left() - option.rect.left() - 16, option.rect.height() - 16);
        QFont bold = theme.textStyle(AppTheme::TextRole::titleSmall).font();
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(theme.color(AppTheme::ColorRole::onSurface));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(bold).elidedText(index.data(PosHeldSalesModel::TitleRole).toString(),
                                                        Qt::ElideRight, text.width()));
        const QFont small = theme.textStyle(AppTheme::TextRole::bodySmall).font();
        painter->setFont(small);
        painter->setPen(theme.color(AppTheme::ColorRole::hint));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                          QFontMetrics(small).elidedText(index.data(PosHeldSalesModel::DetailRole).toString(),
                                                         Qt::ElideRight, text.width()));
        // The point (-1, -1) stands for no pointer over this row.
        const QPoint hover = option.state & QStyle::State_MouseOver && option.widget
                                 ? option.widget->mapFromGlobal(QCursor::pos())
                                 : QPoint(-1, -1);
        RowActionStrip::paint(painter, heldActions(), rects, hover, theme);
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // Buttons act on release. After a hit the event ends here, because the bill behind the
        // index may already be gone and the index must not reach the base class.
        if (event->type() == QEvent::MouseButtonRelease) {
            const int hit = RowActionStrip::hit(actionRects(option.rect),
                                                static_cast<QMouseEvent*>(event)->position().toPoint());
            if (hit == 0)
                _dialog->resume(index.row());
            else if (hit == 1)
                _dialog->discard(index.row());
            if (hit >= 0)
                return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    PosHeldSalesDialog* _dialog;
};

QPushButton* closeButton() {
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("held_sales_close"));
    // Enter is the chosen bill's, not the button's.
    close->setAutoDefault(false);
    return close;
}
} // namespace

// The stack goes to the base constructor and is then found again as a child. _stack has to be set
// before _list, which takes it as its parent; the order of declaration in the class ensures that.
PosHeldSalesDialog::PosHeldSalesDialog(PosProvider& pos, const QString& currencySymbol, QWidget* parent)
    : ResponsiveDialog(QStringLiteral("Held Sales"), new QStackedWidget, {closeButton()}, width, parent),
      _pos(pos), _currencySymbol(currencySymbol), _model(new PosHeldSalesModel(pos, this)),
      _stack(findChild<QStackedWidget*>()), _list(new QListView(_stack)) {
    setWindowTitle(QStringLiteral("Held Sales"));
    _model->setCurrencySymbol(currencySymbol);
    _list->setObjectName(QStringLiteral("held_sales_list"));
    _list->setModel(_model);
    _list->setItemDelegate(new HeldSaleDelegate(this));
    // Gives the delegate a hover state without a pressed mouse button.
    _list->setMouseTracking(true);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setMinimumHeight(3 * 60);
    // The current bill's Resume and Discard take Tab after the list.
    new RowActionButtons(
        _list, 0, [](const QModelIndex&) { return heldActions(); },
        [](const QRect& row, const QModelIndex&) { return HeldSaleDelegate::actionRects(row); },
        [this](const QString& key, const QModelIndex& index) {
            // Every key but the first one discards, so a third action in heldActions() would need
            // a branch of its own here.
            if (key == heldActions().at(0).key)
                resume(index.row());
            else
                discard(index.row());
        });
    auto* none = new QLabel(QStringLiteral("No held sales"), _stack);
    none->setTextFormat(Qt::PlainText);
    none->setAlignment(Qt::AlignCenter);
    // The order of adding sets the page numbers refresh uses: 0 for the list, 1 for the empty
    // text.
    _stack->addWidget(_list);
    _stack->addWidget(none);
    // Connected after setModel, so on a reset the view has dropped its old current index before
    // refresh looks at it.
    connect(_model, &QAbstractItemModel::modelReset, this, &PosHeldSalesDialog::refresh);
    connect(findChild<QPushButton*>(QStringLiteral("held_sales_close")), &QPushButton::clicked, this,
            &QDialog::accept);
    // No reset has come yet, so the first page and the first current bill are set by hand.
    refresh();
}

void PosHeldSalesDialog::refresh() {
    _stack->setCurrentIndex(_model->rowCount() > 0 ? 0 : 1);
    // A reset leaves no current index. Choosing the first bill again lets the cashier go on with
    // Enter or Delete after a discard; a current index that is still valid is kept.
    if (_model->rowCount() > 0 && !_list->currentIndex().isValid())
        _list->setCurrentIndex(_model->index(0, 0));
}

void PosHeldSalesDialog::showEvent(QShowEvent* event) {
    ResponsiveDialog::showEvent(event);
    // The keys act on the list's current bill, so the list takes the focus as soon as the dialog
    // shows.
    _list->setFocus(Qt::ActiveWindowFocusReason);
}

void PosHeldSalesDialog::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = _list->currentIndex();
    // Without a current bill, Enter and Delete go to the base class like other keys.
    if (current.isValid() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        resume(current.row());
        return;
    }
    if (current.isValid() && event->key() == Qt::Key_Delete) {
        discard(current.row());
        return;
    }
    ResponsiveDialog::keyPressEvent(event);
}

void PosHeldSalesDialog::resume(int row) {
    // Rows come from the view, so they are checked against the provider's own list before anything
    // reads that list by row.
    if (row < 0 || row >= _pos.heldSales().size())
        return;
    // An empty cart has nothing to lose, so no question is asked. When the provider refuses, the
    // dialog stays open.
    if (_pos.cartItems().isEmpty()) {
        if (_pos.resumeHeldSale(row))
            accept();
        return;
    }
    // The bill in the cart is a customer's too: it is parked or dropped only when the cashier says so.
    QPointer<PosHeldSalesDialog> self(this);
    // Makes the callback for either choice. The dialog may be gone when the answer comes, hence
    // the QPointer. If holding fails, nothing is resumed, and the bill in the cart is not
    // replaced.
    const auto resumeAfter = [self, row](bool holdFirst) {
        return AppConfirmDialog::now([self, row, holdFirst] {
            if (!self || (holdFirst && !self->_pos.holdCurrentSale()))
                return;
            if (self->_pos.resumeHeldSale(row))
                self->accept();
        });
    };
    // Counts cart lines, not units: two products of five units each are 2.
    const QString lines = CountText::of(_pos.cartItems().size(), QStringLiteral("line"));
    auto* question = new AppConfirmDialog(
        this, QStringLiteral("Bill in the Cart"),
        QStringLiteral("The cart holds a bill of %1 (%2 %3). Hold it or discard it before %4 comes back?")
            .arg(lines, _currencySymbol, NumberFormat::money(_pos.netTotal()),
                 _pos.heldSales().at(row).label),
        QStringLiteral("Hold and Resume"), AppTheme::current().color(AppTheme::ColorRole::primary),
        resumeAfter(true));
    question->addChoice(QStringLiteral("Discard and Resume"),
                        AppTheme::current().color(AppTheme::ColorRole::error), resumeAfter(false));
    // The question deletes itself, as nothing here keeps a pointer to it after this method.
    question->setAttribute(Qt::WA_DeleteOnClose);
    // Enter keeps both bills.
    question->confirmButton()->setDefault(true);
    question->confirmButton()->setFocus();
    // open() returns at once, so resume ends before the cashier has chosen; the rest happens in
    // the callbacks.
    question->open();
}

void PosHeldSalesDialog::discard(int row) {
    // Drops the bill without asking and leaves the dialog open, so several can be cleared one
    // after another.
    _pos.deleteHeldSale(row);
}
