/*
 * Paints a product tile from its outline down to its button and decides whether that button is
 * live. Painting, the tooltip and the live test each look the product up from the index through
 * productOf, so they follow the model's present rows. Geometry comes from the tile's rectangle:
 * nameLines serves both the drawn name and its tooltip, and buttonRect both the painted button and
 * the base class. The grid uses the static rules as well, for its keyboard button and before it
 * adds to the cart.
 */
#include "features/pos/presentation/widgets/pos_product_card_delegate.h"

#include "core/theme/app_theme.h"
#include "core/utils/number_format.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/cell_delegate.h"
#include "features/pos/presentation/widgets/pos_colors.h"
#include "features/product/presentation/models/product_table_model.h"

#include <QHelpEvent>
#include <QPainter>

namespace {
constexpr int kPadding = 10;
constexpr int kButtonHeight = 32;

// Answers null for an index of another model, an invalid index or a row past the end. The pointer
// leads to what the model holds, so use it within the call and don't keep it.
const Product* productOf(const QModelIndex& index) {
    const auto* model = qobject_cast<const ProductTableModel*>(index.model());
    return model && index.row() < model->rowCount() ? &model->productAt(index.row()) : nullptr;
}

// The product's name as a tile at `rect` paints it: in bold on at most two lines, the second cut with
// an ellipsis (then `cut` is set); `area` is where the lines stand.
struct NameLines {
    QFont font;
    QStringList lines;
    QRect area;
    bool cut = false;
};

NameLines nameLines(const QRect& rect, const QString& name, const AppTheme& theme) {
    NameLines shown;
    shown.font = theme.textStyle(AppTheme::TextRole::titleSmall).font();
    shown.font.setBold(true);
    // The inset is the card's 1 pixel margin plus the padding, 11 on each side, so a tile 220 wide
    // leaves 198 for text. The paint method uses the same inset; change both together.
    const QRect content = rect.adjusted(kPadding + 1, kPadding + 1, -kPadding - 1, -kPadding - 1);
    shown.lines = CellDelegate::fitLines(name, shown.font, content.width(), &shown.cut);
    // The height follows the lines really used: with a line height of 18, one line gives 18 and
    // two give 36, so the tooltip area ends where the name does.
    shown.area = QRect(content.left(), content.top(), content.width(),
                       QFontMetrics(shown.font).height() * int(shown.lines.size()));
    return shown;
}
} // namespace

// The busy callback is asked last, only for a product that can be added, and an empty one counts
// as not busy.
PosProductCardDelegate::PosProductCardDelegate(std::function<bool()> busy, QObject* parent)
    : PosButtonCardDelegate(
          &PosProductCardDelegate::buttonRect,
          [busy = std::move(busy)](const QModelIndex& index) {
              const Product* product = productOf(index);
              return product && canAdd(*product) && !(busy && busy());
          },
          parent) {}

// The threshold matches the grid's add, which opens the batch chooser above one batch: two batches
// read "Batches (2)", one reads "Add". The icon in paint makes the same choice.
QString PosProductCardDelegate::buttonLabel(const Product& product) {
    return product.batches.size() > 1 ? QStringLiteral("Batches (%1)").arg(product.batches.size())
                                      : QStringLiteral("Add");
}

// Both tests are needed: the grid's add dereferences saleBatch for a product with a single batch
// and relies on this answer to know that it holds a value.
bool PosProductCardDelegate::canAdd(const Product& product) {
    return product.totalStock() > 0 && product.saleBatch().has_value();
}

// Anchored to the tile's bottom. For a tile of 220 by 250 at the origin the card's bottom is 248,
// so the button starts at x 11, y 248 - 10 - 32 = 206, and is 198 wide and 32 high.
QRect PosProductCardDelegate::buttonRect(const QRect& rect) {
    const QRect card = rect.adjusted(1, 1, -1, -1);
    return QRect(card.left() + kPadding, card.bottom() - kPadding - kButtonHeight,
                 card.width() - 2 * kPadding, kButtonHeight);
}

// In a card list the grid sets one size for all tiles; in another widget the standard item size
// applies.
QSize PosProductCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (const auto* grid = qobject_cast<const CardListView*>(option.widget))
        return grid->tileSize();
    return QStyledItemDelegate::sizeHint(option, index);
}

void PosProductCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const Product* product = productOf(index);
    if (!product)
        return;
    const AppTheme theme = AppTheme::current();
    const QColor primary = theme.color(AppTheme::ColorRole::primary);
    const bool current = option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
    const std::optional<ProductBatch> batch = product->saleBatch();
    const double stock = product->totalStock();
    const bool live = isLive(index);
    const auto* model = qobject_cast<const ProductTableModel*>(index.model());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The extra half pixel centres the one-pixel outline on whole pixels, so antialiasing doesn't
    // blur its straight edges. The two-pixel outline of the current tile still stays inside the
    // rectangle.
    const QRectF card = QRectF(option.rect.adjusted(1, 1, -1, -1)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(
        QPen(current ? primary : theme.color(AppTheme::ColorRole::outlineVariant), current ? 2 : 1));
    painter->setBrush(hover ? theme.color(AppTheme::ColorRole::surfaceContainerHigh)
                            : theme.color(AppTheme::ColorRole::surfaceContainerLow));
    painter->drawRoundedRect(card, 12, 12);

    const QRect content = option.rect.adjusted(kPadding + 1, kPadding + 1, -kPadding - 1, -kPadding - 1);
    const NameLines name = nameLines(option.rect, product->name, theme);
    painter->setFont(name.font);
    painter->setPen(theme.color(AppTheme::ColorRole::onSurface));
    const int nameHeight = QFontMetrics(name.font).height();
    // The running top of the next text line, moved on by each block down to the price. The button
    // doesn't depend on it.
    int y = content.top();
    for (const QString& text : name.lines) {
        painter->drawText(QRect(content.left(), y, content.width(), nameHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        y += nameHeight;
    }
    y += 2;

    const QFont small = theme.textStyle(AppTheme::TextRole::bodySmall).font();
    const QFontMetrics smallMetrics(small);
    painter->setFont(small);
    painter->setPen(theme.color(AppTheme::ColorRole::hint));
    // Captures y by reference, so each call draws one elided line and moves the next one down.
    // Without a sale batch its line is skipped and the price moves up.
    const auto line = [&](const QString& text) {
        painter->drawText(QRect(content.left(), y, content.width(), smallMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          smallMetrics.elidedText(text, Qt::ElideRight, content.width()));
        y += smallMetrics.height();
    };
    line(QStringLiteral("SKU: ") + product->sku);
    if (batch)
        line(QStringLiteral("Batch: ") + batch->batchNumber);

    QFont priceFont = theme.textStyle(AppTheme::TextRole::titleMedium).font();
    priceFont.setBold(true);
    painter->setFont(priceFont);
    painter->setPen(theme.color(AppTheme::ColorRole::primaryText));
    const QFontMetrics priceMetrics(priceFont);
    const QString symbol = model ? model->currencySymbol() : QString();
    painter->drawText(QRect(content.left(), y + 2, content.width(), priceMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      symbol + QLatin1Char(' ') +
                          (batch ? NumberFormat::money(batch->sellingPrice) : QStringLiteral("0")));
    y += priceMetrics.height() + 2;
    painter->setFont(small);
    // The tax it is billed at on the stock's line, at its right.
    const QString tax = ProductTableModel::taxTag(*product);
    // The tax takes at most half the line. With a content width of 198 and a tax of 60, the stock
    // gets 198 - 60 - 8 = 130.
    const int taxWidth = qMin(smallMetrics.horizontalAdvance(tax), content.width() / 2);
    painter->setPen(theme.color(AppTheme::ColorRole::hint));
    // QRect's right() is the last pixel inside, so the + 1 makes the tax end exactly on the
    // content's edge.
    painter->drawText(QRect(content.right() - taxWidth + 1, y, taxWidth, smallMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter,
                      smallMetrics.elidedText(tax, Qt::ElideRight, taxWidth));
    // The colour follows the stock alone: during a checkout it stays green while the button turns
    // grey.
    painter->setPen(stock > 0 ? PosColors::success() : theme.color(AppTheme::ColorRole::error));
    painter->drawText(QRect(content.left(), y, content.width() - taxWidth - 8, smallMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Stock: ") + NumberFormat::fixed(stock, 0));

    // The button.
    const QRect button = buttonRect(option.rect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(live ? primary : theme.color(AppTheme::ColorRole::outlineVariant));
    painter->drawRoundedRect(button, 8, 8);
    const QColor text =
        live ? theme.color(AppTheme::ColorRole::onPrimary) : theme.color(AppTheme::ColorRole::hint);
    const QString label = buttonLabel(*product);
    QFont buttonFont = theme.textStyle(AppTheme::TextRole::labelLarge).font();
    const QFontMetrics buttonMetrics(buttonFont);
    // Icon box, gap and label are centred as one group. A label of 50 makes the group 76 wide, so
    // it starts 38 left of the button's centre and the label 26 after that.
    const int width = 20 + 6 + buttonMetrics.horizontalAdvance(label);
    const int left = button.center().x() - width / 2;
    painter->setFont(AppIcons::font(18));
    painter->setPen(text);
    painter->drawText(QRect(left, button.top(), 20, button.height()), Qt::AlignCenter,
                      product->batches.size() > 1 ? QStringLiteral("layers")
                                                  : QStringLiteral("add_shopping_cart"));
    painter->setFont(buttonFont);
    painter->drawText(QRect(left + 26, button.top(), width - 26, button.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, label);
    painter->restore();
}

bool PosProductCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                       const QStyleOptionViewItem& option, const QModelIndex& index) {
    const Product* product = productOf(index);
    if (event->type() != QEvent::ToolTip || !product)
        return PosButtonCardDelegate::helpEvent(event, view, option, index);
    // A name cut for want of room reads whole over it; stored text, shown as written.
    const NameLines name = nameLines(option.rect, product->name, AppTheme::current());
    // Away from a cut name the tip gets an empty text, and the event still counts as handled, so
    // the base class isn't asked.
    CellDelegate::showPlainTip(event, view, name.area,
                               name.cut && name.area.contains(event->pos()) ? product->name : QString());
    return true;
}
