/*
 * Draws a batch as a rounded card with its text on the left and the price and button on the right,
 * reading the texts and stock state from the model's roles at each paint. The same buttonRect()
 * serves the painting and the base class's click test, so the visible button and the clickable
 * area cannot drift apart. The in-stock role likewise decides both the button's colours and
 * whether a click counts.
 */
#include "features/pos/presentation/widgets/pos_batch_card_delegate.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "features/pos/presentation/models/pos_batch_list_model.h"
#include "features/pos/presentation/widgets/pos_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {
// Split in half above and below each card, so neighbours stand 6 pixels apart and an item 84 high
// holds a card of 78.
constexpr int kGap = 6;
constexpr int kPadding = 12;
} // namespace

PosBatchCardDelegate::PosBatchCardDelegate(QObject* parent)
    : PosButtonCardDelegate(
          &PosBatchCardDelegate::buttonRect,
          [](const QModelIndex& index) { return index.data(PosBatchListModel::InStockRole).toBool(); },
          parent) {}

// Anchored to the card's bottom right corner. For an item at (0, 0) sized 400 by 84, the card's
// right() is 399 and its bottom() 80, because QRect edges are inclusive, so the button starts at
// (259, 38).
QRect PosBatchCardDelegate::buttonRect(const QRect& rect) {
    const QRect card = rect.adjusted(0, kGap / 2, 0, -kGap / 2);
    return QRect(card.right() - kPadding - 128, card.bottom() - kPadding - 30, 128, 30);
}

QSize PosBatchCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The width follows the view; the fixed height keeps the button's place independent of the
    // batch's texts.
    return QSize(option.rect.width(), cardHeight);
}

void PosBatchCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    const bool fefo = index.data(PosBatchListModel::IsFefoRole).toBool();
    const bool inStock = index.data(PosBatchListModel::InStockRole).toBool();
    // The current card while the keys are on the cards or a card's button; on Close, none.
    const QWidget* view = option.widget;
    // Without a widget in the option there is no focus to ask about, and only State_HasFocus can
    // make the card current.
    const QWidget* focus = view ? view->window()->focusWidget() : nullptr;
    const bool keysOnCards = focus && (focus == view || view->isAncestorOf(focus));
    // Selection alone is not enough: a selected card loses its highlight when the focus moves to a
    // widget outside the view.
    const bool current =
        option.state & QStyle::State_HasFocus || (option.state & QStyle::State_Selected && keysOnCards);
    const QColor primary = theme.color(AppTheme::ColorRole::primary);

    // The painter is shared with the other items, so the pen, brush, font and render hint set
    // below must be undone at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps its straight
    // edges sharp under antialiasing.
    const QRectF card =
        QRectF(option.rect.adjusted(0, kGap / 2, 0, -kGap / 2)).adjusted(0.5, 0.5, -0.5, -0.5);
    // The chosen look (tint, outline, darker button) goes with the card the keys act on; the FEFO batch
    // keeps its tag wherever the choice stands.
    QColor fill = theme.color(AppTheme::ColorRole::surfaceContainerLow);
    if (current) {
        fill = primary;
        // At 8 percent opacity the view's own background shows through, so the text colours stay
        // readable on the tint.
        fill.setAlphaF(0.08);
    }
    const QColor border = current ? primary : theme.color(AppTheme::ColorRole::outlineVariant);
    painter->setPen(QPen(border, current ? 2 : 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(card, 10, 10);

    const QRect button = buttonRect(option.rect);
    const int left = option.rect.left() + kPadding;
    // Text stops one padding before the button. In an item 400 wide it runs from 12 to 247, and
    // longer titles and stock lines are elided to those 235 pixels.
    const int textRight = button.left() - kPadding;

    // Title and tag.
    QFont titleFont = theme.textStyle(AppTheme::TextRole::titleSmall).font();
    titleFont.setBold(true);
    painter->setFont(titleFont);
    painter->setPen(theme.color(AppTheme::ColorRole::onSurface));
    const QFontMetrics titleMetrics(titleFont);
    const int top = option.rect.top() + kGap / 2 + kPadding;
    const QString title = titleMetrics.elidedText(index.data(PosBatchListModel::TitleRole).toString(),
                                                  Qt::ElideRight, textRight - left);
    painter->drawText(QRect(left, top, textRight - left, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, title);
    // Running position of the next line: only a drawn tag pushes it further, so without one the
    // stock line moves up into that place.
    int lineTop = top + titleMetrics.height() + 4;
    if (fefo) {
        QFont tagFont = theme.textStyle(AppTheme::TextRole::labelSmall).font();
        tagFont.setBold(true);
        const QFontMetrics tagMetrics(tagFont);
        // The extra size leaves 6 pixels at each side of the text and 2 above and below; a radius
        // of half the height rounds the ends fully.
        const QRect tag(left, lineTop, tagMetrics.horizontalAdvance(fefoTag) + 12, tagMetrics.height() + 4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(primary);
        painter->drawRoundedRect(tag, tag.height() / 2.0, tag.height() / 2.0);
        painter->setPen(theme.color(AppTheme::ColorRole::onPrimary));
        painter->setFont(tagFont);
        painter->drawText(tag, Qt::AlignCenter, fefoTag);
        lineTop += tag.height() + 4;
    }

    // Stock and expiry.
    const QFont bodyFont = theme.textStyle(AppTheme::TextRole::bodySmall).font();
    painter->setFont(bodyFont);
    painter->setPen(inStock ? PosColors::success() : theme.color(AppTheme::ColorRole::error));
    const QFontMetrics bodyMetrics(bodyFont);
    painter->drawText(QRect(left, lineTop, textRight - left, bodyMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      bodyMetrics.elidedText(index.data(PosBatchListModel::StockLineRole).toString(),
                                             Qt::ElideRight, textRight - left));

    // Price above the button.
    painter->setFont(titleFont);
    // The price shares the title's font and top, so both sit on one line across the card.
    painter->setPen(theme.color(AppTheme::ColorRole::onSurface));
    painter->drawText(QRect(button.left(), top, button.width(), titleMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter,
                      index.data(PosBatchListModel::PriceTextRole).toString());

    // The button.
    QColor buttonFill = inStock ? (current ? primary.darker(130) : primary)
                                : theme.color(AppTheme::ColorRole::outlineVariant);
    // darker(130) divides the colour's brightness by 1.3. A card without stock keeps the outline
    // colour even when it is current.
    painter->setPen(Qt::NoPen);
    painter->setBrush(buttonFill);
    painter->drawRoundedRect(button, 8, 8);
    const QColor buttonText =
        inStock ? theme.color(AppTheme::ColorRole::onPrimary) : theme.color(AppTheme::ColorRole::hint);
    painter->setFont(AppIcons::font(16));
    painter->setPen(buttonText);
    const QRect iconRect(button.left() + 8, button.top(), 18, button.height());
    painter->drawText(iconRect, Qt::AlignCenter, AppIcons::glyph(0xe145)); // "add"
    QFont buttonFont = theme.textStyle(AppTheme::TextRole::labelLarge).font();
    painter->setFont(buttonFont);
    // The 26 pixels on the left are the icon's margin of 8 plus its width of 18, so the label is
    // centred in the space that remains.
    painter->drawText(button.adjusted(26, 0, -6, 0), Qt::AlignCenter, QStringLiteral("Add to Cart"));
    painter->restore();
}
