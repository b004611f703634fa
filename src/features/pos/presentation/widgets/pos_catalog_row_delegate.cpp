/*
 * Paints one of two table columns, picked by the part given at construction, and reports clicks on
 * the action part. Painting and clicking both ask isLive, which reads the stock role and the busy
 * callback at that moment, so a button drawn grey also refuses its click. No live state is kept
 * between calls, so a change of busy shows at the next repaint.
 */
#include "features/pos/presentation/widgets/pos_catalog_row_delegate.h"

#include "core/theme/app_theme.h"
#include "features/product/presentation/models/product_table_model.h"

#include <QMouseEvent>
#include <QPainter>

PosCatalogRowDelegate::PosCatalogRowDelegate(Part part, std::function<bool()> busy, QObject* parent)
    : CellDelegate(parent), _part(part), _busy(std::move(busy)) {}

// An empty busy callback counts as not busy, and an index that has no data for the stock role
// counts as in stock.
bool PosCatalogRowDelegate::isLive(const QModelIndex& index) const {
    return !index.data(ProductTableModel::OutOfStockRole).toBool() && !(_busy && _busy());
}

QStringList PosCatalogRowDelegate::textLines(const QString& text, const QFont& font, int width,
                                             bool* cut) const {
    const QFontMetrics metrics(font);
    // A width of zero or less means no limit. A text of 180 pixels fits a width of 180 whole; at
    // 150 it comes back as one elided line and sets the cut flag, which a caller may leave null.
    const bool fits = width <= 0 || metrics.horizontalAdvance(text) <= width;
    if (cut)
        *cut = !fits;
    return {fits ? text : elide(metrics, text, width)};
}

void PosCatalogRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    paintBackground(painter, option, index);
    const AppTheme theme = AppTheme::current();
    const QRect area = option.rect.adjusted(padding, 0, -padding, 0);
    painter->save();
    if (_part == Part::name) {
        const bool highlighted = option.state & QStyle::State_Selected;
        QFont nameFont = option.font;
        nameFont.setBold(highlighted);
        QString name = index.data(Qt::DisplayRole).toString();
        if (highlighted)
            name = QStringLiteral("➜ ") + name;
        // Measured after the bold and the arrow are applied, since both widen the name and the SKU
        // starts where it ends.
        const QFontMetrics nameMetrics(nameFont);
        QFont skuFont = theme.textStyle(AppTheme::TextRole::bodySmall).font();
        const QFontMetrics skuMetrics(skuFont);
        const QString sku = index.siblingAtColumn(ProductTableModel::SkuColumn).data().toString();
        // The name comes first; the SKU shows in what it leaves (a cut name has its tooltip).
        const int gap = 8;
        // In an area of 200, a name of 120 leaves 200 - 120 - 8 = 72 for the SKU, so one of 90 is
        // elided. A name of 195 would leave -3, which qMax turns into 0.
        const int nameWidth = qMin(nameMetrics.horizontalAdvance(name), area.width());
        const int skuWidth = qMax(0, qMin(skuMetrics.horizontalAdvance(sku), area.width() - nameWidth - gap));
        painter->setFont(nameFont);
        painter->setPen(theme.color(AppTheme::ColorRole::onSurface));
        painter->drawText(QRect(area.left(), area.top(), nameWidth, area.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, elide(nameMetrics, name, nameWidth));
        painter->setFont(skuFont);
        painter->setPen(theme.color(AppTheme::ColorRole::hint));
        painter->drawText(QRect(area.left() + nameWidth + gap, area.top(), skuWidth, area.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, elide(skuMetrics, sku, skuWidth));
    } else {
        const bool live = isLive(index);
        QFont font = theme.textStyle(AppTheme::TextRole::labelLarge).font();
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(live ? theme.color(AppTheme::ColorRole::primaryText)
                             : theme.color(AppTheme::ColorRole::hint));
        const QFontMetrics metrics(font);
        // Centred in the whole cell, not the padded area; eliding to 8 less keeps 4 pixels free on
        // each side.
        painter->drawText(option.rect, Qt::AlignCenter,
                          metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                             option.rect.width() - 8));
    }
    painter->restore();
}

bool PosCatalogRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                        const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (_part != Part::action)
        return CellDelegate::editorEvent(event, model, option, index);
    // The button's cell keeps its clicks: the row is neither highlighted nor activated by them.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return true;
    // The release is consumed for a dead button or another mouse button too, but then emits
    // nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isLive(index))
            emit actionClicked(index.row());
        return true;
    }
    return CellDelegate::editorEvent(event, model, option, index);
}
