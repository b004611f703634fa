/*
 * A line's geometry comes from one place: partsFor() cuts its rect into parts and shownTexts()
 * fits the name and batch into them. Painting, clicks, tool tips and keyboard actions read those
 * results, so a button is pressed where it is seen. Buttons are known by string keys from
 * keysFor(); a click found by keyAt() and a keyboard press from outside both end in press(), which
 * emits a signal with the row and leaves the cart itself alone. Two pieces of state steer this:
 * the row or card form, and the busy callback, which dims the buttons and stops presses.
 */
#include "features/pos/presentation/widgets/pos_cart_item_tile.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/cell_delegate.h"
#include "features/pos/presentation/models/pos_cart_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// For the left and right edges; partsFor() insets the top and bottom by 6.
constexpr int kPadding = 10;
constexpr int kButton = 28;
constexpr int kQuantityWidth = 36;
constexpr int kTotalWidth = 96;
// Kept free for the unit price where the row form shares the lower half of the text between batch
// and price.
constexpr int kUnitPriceWidth = 96;
// The keys of a line's buttons.
const QString kBatch = QStringLiteral("batch");
// The keys leave through actionsFor() and come back through press(), so both sides must use the
// same strings. What the user reads comes from labelOf().
const QString kMinus = QStringLiteral("minus");
const QString kPlus = QStringLiteral("plus");
const QString kRemove = QStringLiteral("remove");
// Painted by paint() and measured by shownTexts(), which starts the batch box where this text
// ends; sharing one string keeps the two in step.
const QString batchLabel = QStringLiteral("Batch: ");

// The icon is drawn as text in the icon font. A disabled button keeps its colour at alpha 90 of
// 255, about 35 percent. The painter's pen, brush and font are left changed, so the caller sets
// its own before drawing on.
void drawRoundButton(QPainter* painter, const QRect& rect, const QString& icon, const QColor& color,
                     bool enabled) {
    painter->setPen(QPen(enabled ? color : QColor(color.red(), color.green(), color.blue(), 90), 1));
    painter->setBrush(Qt::NoBrush);
    // An inset of 1.5 on each side turns a 28 pixel square into a 25 pixel circle and keeps the
    // antialiased outline inside the rect.
    painter->drawEllipse(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5));
    painter->setFont(AppIcons::font(18));
    painter->drawText(rect, Qt::AlignCenter, icon);
}
} // namespace

// The busy state is a callback asked at paint and press time, so the tile holds no copy that could
// go stale. An empty callback counts as not busy.
PosCartItemTile::PosCartItemTile(std::function<bool()> busy, QObject* parent)
    : QStyledItemDelegate(parent), _busy(std::move(busy)) {}

// Changes the geometry and the size hint but neither lays out nor repaints. The owner must have
// the view lay out its items again, or the lines keep the height of the other form.
void PosCartItemTile::setCardForm(bool card) {
    _card = card;
}

// Works from the right edge leftwards, since the buttons and the total have fixed widths and the
// name takes what remains.
PosCartItemTile::Parts PosCartItemTile::partsFor(const QRect& rect) const {
    const QRect r = rect.adjusted(kPadding, 6, -kPadding, -6);
    Parts parts;
    if (!_card) {
        parts.remove = QRect(r.right() - kButton + 1, r.center().y() - kButton / 2, kButton, kButton);
        parts.total = QRect(parts.remove.left() - 8 - kTotalWidth, r.top(), kTotalWidth, r.height());
        parts.plus = QRect(parts.total.left() - 8 - kButton, r.center().y() - kButton / 2, kButton, kButton);
        parts.quantity = QRect(parts.plus.left() - kQuantityWidth, parts.plus.top(), kQuantityWidth, kButton);
        parts.minus = QRect(parts.quantity.left() - kButton, parts.plus.top(), kButton, kButton);
        const int textRight = parts.minus.left() - 8;
        const int half = r.height() / 2;
        parts.name = QRect(r.left(), r.top(), textRight - r.left(), half);
        // The batch takes what the unit price after it leaves.
        const int textWidth = textRight - r.left();
        // A text width of 240 gives the batch max(min(110, 120), 240 - 96 - 6) = 138. At 180 the
        // price would leave it 78, so the batch keeps min(110, 90) = 90 and the price makes do
        // with less than its 96.
        const int batchWidth = qMax(qMin(110, textWidth / 2), textWidth - kUnitPriceWidth - 6);
        parts.batch = QRect(r.left(), r.top() + half, batchWidth, half);
        parts.unitPrice =
            QRect(parts.batch.right() + 6, r.top() + half, textRight - parts.batch.right() - 6, half);
        return parts;
    }
    // Three bands: name and total, batch, then price and stepper. A card of 104 has 92 inside the
    // insets, so a band is 30 high and a 28 pixel button fits. The × is left as a null rect, which
    // paint() tests.
    const int third = r.height() / 3;
    parts.total = QRect(r.right() - kTotalWidth + 1, r.top(), kTotalWidth, third);
    parts.name = QRect(r.left(), r.top(), parts.total.left() - 8 - r.left(), third);
    parts.batch = QRect(r.left(), r.top() + third, qMin(r.width(), 220), third);
    const int bottom = r.top() + 2 * third;
    parts.plus = QRect(r.right() - kButton + 1, bottom + (third - kButton) / 2, kButton, kButton);
    parts.quantity = QRect(parts.plus.left() - kQuantityWidth, parts.plus.top(), kQuantityWidth, kButton);
    parts.minus = QRect(parts.quantity.left() - kButton, parts.plus.top(), kButton, kButton);
    parts.unitPrice = QRect(r.left(), bottom, parts.minus.left() - 8 - r.left(), third);
    return parts;
}

// The width is what the view offers and the height is fixed, so long texts are cut rather than
// wrapped.
QSize PosCartItemTile::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), _card ? cardHeight : rowHeight);
}

// Painting, hit test, tool tip and cutTexts() share this result, so a text reported as cut is one
// painted cut.
PosCartItemTile::Shown PosCartItemTile::shownTexts(const Parts& parts, const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    Shown shown;
    shown.bold = theme.textStyle(AppTheme::TextRole::titleSmall).font();
    shown.bold.setBold(true);
    shown.body = theme.textStyle(AppTheme::TextRole::bodySmall).font();
    const QFontMetrics boldMetrics(shown.bold);
    const QFontMetrics bodyMetrics(shown.body);
    shown.wholeName = index.data(PosCartModel::ProductNameRole).toString();
    shown.name = CellDelegate::elide(boldMetrics, shown.wholeName, parts.name.width());
    const bool batchChoice = index.data(PosCartModel::BatchCountRole).toInt() > 1;
    shown.wholeBatch = index.data(PosCartModel::BatchNumberRole).toString();
    QRect batchRect = parts.batch;
    if (_card) {
        // setLeft() keeps the right edge, so the label takes its width out of the batch's room.
        batchRect.setLeft(batchRect.left() + bodyMetrics.horizontalAdvance(batchLabel));
        if (batchChoice)
            shown.wholeBatch += QStringLiteral(" (Stock: ") +
                                index.data(PosCartModel::BatchStockTextRole).toString() + QLatin1Char(')');
    }
    // Elided against the room the box has, then the box is made as wide as what is shown: eliding
    // against the text's own advance width cuts a short number such as "B1" down to "…".
    const int padding = batchChoice ? 30 : 16;
    // The padding is 8 pixels left of the text plus 22 for the arrow or 8 without one, matching
    // the insets in paint(). With a room of 138 and a choice the text may take 108; one measuring
    // 40 gets a box 70 wide.
    shown.batch = CellDelegate::elide(bodyMetrics, shown.wholeBatch, batchRect.width() - padding);
    shown.batchBox = QRect(batchRect.left(), batchRect.center().y() - 11,
                           bodyMetrics.horizontalAdvance(shown.batch) + padding, 22);
    // The total is measured here and painted unelided, since a shortened amount could be read as a
    // different one.
    shown.totalCut = boldMetrics.horizontalAdvance(index.data(PosCartModel::LineTotalTextRole).toString()) >
                     parts.total.width();
    return shown;
}

// Compares shown texts with whole ones, so a line with room for everything gives an empty list.
QStringList PosCartItemTile::cutTexts(const QRect& rect, const QModelIndex& index) const {
    const Shown shown = shownTexts(partsFor(rect), index);
    QStringList cut;
    if (shown.name != shown.wholeName)
        cut.append(shown.wholeName);
    if (shown.batch != shown.wholeBatch)
        cut.append(shown.wholeBatch);
    if (shown.totalCut)
        cut.append(index.data(PosCartModel::LineTotalTextRole).toString());
    return cut;
}

void PosCartItemTile::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    // The callback is tested before the call because calling an empty std::function throws.
    const bool enabled = !(_busy && _busy());
    const bool current = option.state & QStyle::State_Selected;
    const QColor onSurface = theme.color(AppTheme::ColorRole::onSurface);
    const QColor hint = theme.color(AppTheme::ColorRole::hint);
    const QColor primary = theme.color(AppTheme::ColorRole::primary);
    const Parts parts = partsFor(option.rect);
    const bool batchChoice = index.data(PosCartModel::BatchCountRole).toInt() > 1;

    // The view uses the same painter for its other items, so the state is saved here and restored
    // at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts a 1 pixel pen on whole pixels. The 2 pixel focus ring is moved in
    // by another half below, so its outer edge stays where the thin border's is.
    const QRectF tile = QRectF(option.rect.adjusted(2, 3, -2, -3)).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = theme.color(AppTheme::ColorRole::surfaceContainerLow);
    if (current) {
        fill = primary;
        fill.setAlphaF(0.10);
    }
    // The current line of the focused list wears the focus ring, so Tab onto the lines shows where
    // + − and Delete will act.
    const bool ringed = current && (option.state & QStyle::State_HasFocus);
    if (ringed)
        painter->setPen(QPen(theme.focusRingColor(), 2));
    else
        painter->setPen(QPen(current ? primary : theme.color(AppTheme::ColorRole::outlineVariant), 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(ringed ? tile.adjusted(0.5, 0.5, -0.5, -0.5) : tile, 10, 10);

    const Shown shown = shownTexts(parts, index);
    const QFont& bold = shown.bold;
    const QFont& body = shown.body;
    const QFontMetrics bodyMetrics(body);

    painter->setFont(bold);
    painter->setPen(onSurface);
    painter->drawText(parts.name, Qt::AlignLeft | Qt::AlignVCenter, shown.name);
    painter->drawText(parts.total, Qt::AlignRight | Qt::AlignVCenter,
                      index.data(PosCartModel::LineTotalTextRole).toString());

    // The batch: a drop-down when there is a choice, else its number (a chip in the card form).
    painter->setFont(body);
    if (_card) {
        painter->setPen(hint);
        painter->drawText(parts.batch, Qt::AlignLeft | Qt::AlignVCenter, batchLabel);
    }
    const QRect& box = shown.batchBox;
    painter->setPen(QPen(batchChoice ? theme.color(AppTheme::ColorRole::outline)
                                     : theme.color(AppTheme::ColorRole::outlineVariant),
                         1));
    painter->setBrush(batchChoice ? Qt::NoBrush
                                  : QBrush(theme.color(AppTheme::ColorRole::surfaceContainerHigh)));
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter->setPen(onSurface);
    painter->drawText(box.adjusted(8, 0, batchChoice ? -22 : -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      shown.batch);
    if (batchChoice) {
        painter->setFont(AppIcons::font(18));
        painter->drawText(QRect(box.right() - 22, box.top(), 20, box.height()), Qt::AlignCenter,
                          QStringLiteral("arrow_drop_down"));
        painter->setFont(body);
    }

    painter->setPen(hint);
    const QString unit = (_card ? QStringLiteral("Unit: ") : QStringLiteral("@ ")) +
                         index.data(PosCartModel::UnitPriceTextRole).toString();
    // In the row form the price follows the box as drawn, not its reserved place. With a box
    // ending at 79 it starts at 87 instead of, say, 153, and so gains the room a short batch
    // number leaves.
    QRect unitRect = parts.unitPrice;
    if (!_card)
        unitRect.setLeft(box.right() + 8);
    painter->drawText(unitRect, Qt::AlignLeft | Qt::AlignVCenter,
                      bodyMetrics.elidedText(unit, Qt::ElideRight, unitRect.width()));

    // − quantity +, and the ×.
    const QColor stepper = theme.color(AppTheme::ColorRole::primaryText);
    drawRoundButton(painter, parts.minus, QStringLiteral("remove"), stepper, enabled);
    drawRoundButton(painter, parts.plus, QStringLiteral("add"), stepper, enabled);
    // drawRoundButton() has left the icon font and its own pen set, so both are replaced for the
    // number.
    painter->setFont(bold);
    painter->setPen(onSurface);
    painter->drawText(parts.quantity, Qt::AlignCenter, index.data(PosCartModel::QuantityRole).toString());
    if (!parts.remove.isNull()) {
        const QColor red = theme.color(AppTheme::ColorRole::error);
        painter->setPen(enabled ? red : QColor(red.red(), red.green(), red.blue(), 90));
        painter->setFont(AppIcons::font(20));
        painter->drawText(parts.remove, Qt::AlignCenter, QStringLiteral("close"));
    }
    painter->restore();
}

// Acts on the release of the left button. A hit counts as handled even when press() refuses it
// during a checkout, so the click goes no further; a miss goes to the base class.
bool PosCartItemTile::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QString key = keyAt(option.rect, mouse->position().toPoint(), index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (key.isEmpty() || !view)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    press(key, index, view);
    return true;
}

QString PosCartItemTile::toolTipAt(const QRect& rect, const QPoint& at, const QModelIndex& index) const {
    const QString key = keyAt(rect, at, index);
    if (!key.isEmpty())
        return labelOf(key);
    return QStringLiteral("On the current line: + / − change the quantity, Delete removes it, B chooses "
                          "the batch; 12* in the search sets the quantity to 12");
}

// The order here is the order of the hit test and of the keyboard. actionsFor() and actionRects()
// both walk this list, so the n-th rect belongs to the n-th action. A button added here also needs
// its case in labelOf(), rectOf() and press().
QStringList PosCartItemTile::keysFor(const QModelIndex& index) const {
    QStringList keys;
    if (index.data(PosCartModel::BatchCountRole).toInt() > 1)
        keys.append(kBatch);
    keys << kMinus << kPlus;
    if (!_card)
        keys.append(kRemove);
    return keys;
}

// A key that is none of the first three is taken for the ×, as in rectOf().
QString PosCartItemTile::labelOf(const QString& key) {
    if (key == kBatch)
        return QStringLiteral("Choose another batch (B)");
    if (key == kMinus)
        return QStringLiteral("Decrease quantity (−)");
    if (key == kPlus)
        return QStringLiteral("Increase quantity (+)");
    return QStringLiteral("Remove line (Delete)");
}

// The batch's rect depends on its text and so needs the index; the others come straight from the
// parts.
QRect PosCartItemTile::rectOf(const QString& key, const Parts& parts, const QModelIndex& index) const {
    if (key == kBatch)
        return shownTexts(parts, index).batchBox;
    if (key == kMinus)
        return parts.minus;
    if (key == kPlus)
        return parts.plus;
    return parts.remove;
}

// An empty string means that no button is at the point, and the callers test for it.
QString PosCartItemTile::keyAt(const QRect& rect, const QPoint& at, const QModelIndex& index) const {
    const Parts parts = partsFor(rect);
    for (const QString& key : keysFor(index))
        if (rectOf(key, parts, index).contains(at))
            return key;
    return {};
}

QList<RowAction> PosCartItemTile::actionsFor(const QModelIndex& index) const {
    if (!index.isValid() || (_busy && _busy()))
        return {};
    QList<RowAction> actions;
    for (const QString& key : keysFor(index)) {
        if (key == kBatch)
            actions.append({key, QString(), labelOf(key), CellTone::primary, RowAction::Face::outlined});
        else
            actions.append({key, QString(), labelOf(key)});
    }
    return actions;
}

// The rects do not depend on the busy state, unlike the actions they are paired with.
QList<QRect> PosCartItemTile::actionRects(const QRect& rect, const QModelIndex& index) const {
    const Parts parts = partsFor(rect);
    // The round buttons stand as the row actions' round squares, so their ring is round too.
    const int grow = (RowActionStrip::buttonSize - kButton) / 2;
    const QMargins round(grow, grow, grow, grow);
    QList<QRect> rects;
    for (const QString& key : keysFor(index))
        rects.append(rectOf(key, parts, index) + (key == kBatch ? QMargins() : round));
    return rects;
}

// Clicks and keyboard presses meet here. A click has not passed through actionsFor(), so the busy
// test has to be made here too.
void PosCartItemTile::press(const QString& key, const QModelIndex& index, const QAbstractItemView* view) {
    if (!index.isValid() || (_busy && _busy()))
        return;
    const int row = index.row();
    if (key == kMinus || key == kPlus) {
        emit quantityStepped(row, key == kPlus ? 1 : -1);
    } else if (key == kRemove) {
        emit removeRequested(row);
    } else if (key == kBatch) {
        // visualRect() is in viewport coordinates, so the viewport and not the view maps the point
        // to the screen. The anchor is the batch's place, which in the card form begins at the
        // label rather than at the box.
        const QRect batch = partsFor(view->visualRect(index)).batch;
        emit batchChoiceRequested(row, view->viewport()->mapToGlobal(batch.bottomLeft()));
    }
}

bool PosCartItemTile::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A name or batch cut for want of room reads whole over it (stored text, shown as written).
    const Parts parts = partsFor(option.rect);
    const Shown shown = shownTexts(parts, index);
    if (shown.name != shown.wholeName && parts.name.contains(event->pos())) {
        CellDelegate::showPlainTip(event, view, parts.name, shown.wholeName);
        return true;
    }
    // Where there is a choice, keyAt() answers the batch key over the box, so the key hint at the
    // end is shown there instead.
    if (shown.batch != shown.wholeBatch && keyAt(option.rect, event->pos(), index).isEmpty() &&
        shown.batchBox.contains(event->pos())) {
        CellDelegate::showPlainTip(event, view, shown.batchBox, shown.wholeBatch);
        return true;
    }
    QToolTip::showText(event->globalPos(), toolTipAt(option.rect, event->pos(), index), view);
    return true;
}
