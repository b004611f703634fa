/*
 * Paints one row of the shortcuts list directly with a QPainter and answers where its action
 * buttons lie. The layout is worked out from the right: the room for two actions is reserved
 * first, the key caps end just before it, and the label and description share what is left after
 * the tile. paint() reserves the same two-action width as actionRects(), so a change to one must
 * be made in the other or caps and buttons will overlap.
 */
#include "features/settings/presentation/widgets/shortcut_row_delegate.h"

#include "core/models/shortcut_command.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/key_cap_badges.h"
#include "features/settings/presentation/models/shortcut_list_model.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kTile = 36;
// Measured from the row's left edge: 12 of margin, the 36 wide tile and 12 of gap make 60.
constexpr int kTextLeft = 60;
const QColor kBlue(0xFF2563EB);
const QColor kTeal(0xFF0D9488);

QFont sized(QFont font, int pixels, int weight) {
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}
} // namespace

ShortcutRowDelegate::ShortcutRowDelegate(QObject* parent)
    : ActionStripDelegate(ShortcutListModel::IdRole, parent) {}

// Edit comes first for every row, so it keeps the first slot whether or not reset follows. Reset
// is offered only when the model reports the shortcut as customised, and its tip comes from the
// model too.
QList<RowAction> ShortcutRowDelegate::actionsOf(const QModelIndex& index) const {
    QList<RowAction> actions{{QStringLiteral("edit"), QStringLiteral("edit"),
                              QStringLiteral("Customize shortcut"), CellTone::primary}};
    if (index.data(ShortcutListModel::CustomizedRole).toBool())
        actions.append({QStringLiteral("reset"), QStringLiteral("restore"),
                        index.data(ShortcutListModel::ResetTipRole).toString(), CellTone::warning});
    return actions;
}

// The area is as wide as two actions even for a row with one, so the edit buttons of all rows
// stand in one column. QRect::right() is the last pixel inside the row, hence the + 1.
QList<QRect> ShortcutRowDelegate::actionRects(const QRect& row, const QModelIndex& index) const {
    const int width = RowActionStrip::widthFor(2);
    const QRect area(row.right() - width + 1, row.top(), width, row.height());
    return RowActionStrip::rects(area, static_cast<int>(actionsOf(index).size()), Qt::AlignLeft);
}

// The height is the same for every row; the paint offsets around the row's middle are chosen for
// these 64 pixels.
QSize ShortcutRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

void ShortcutRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    const QRect row = option.rect;
    // The painter is shared with the rows painted after this one, so pen, brush, font and render
    // hint are put back by the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
        QColor hover = theme.color(AppTheme::ColorRole::onSurface);
        hover.setAlphaF(0.05f);
        painter->fillRect(row, hover);
    }
    // The line is drawn at the top of a row, so the first row has none and nothing is drawn under
    // the last.
    if (index.row() > 0) {
        painter->setPen(theme.color(AppTheme::ColorRole::divider));
        painter->drawLine(row.left() + 56, row.top(), row.right(), row.top());
    }

    const bool navigation =
        index.data(ShortcutListModel::CategoryRole).toInt() == static_cast<int>(ShortcutCategory::navigation);
    const QColor accent = navigation ? kBlue : kTeal;
    const QRect tile(row.left() + 12, row.top() + (row.height() - kTile) / 2, kTile, kTile);
    QColor tint = accent;
    tint.setAlphaF(theme.isDark() ? 0.24f : 0.12f);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 9, 9);
    painter->fillPath(tilePath, tint);
    painter->setFont(AppIcons::font(20));
    painter->setPen(accent);
    painter->drawText(tile, Qt::AlignCenter,
                      navigation ? QStringLiteral("web_asset") : QStringLiteral("bolt"));

    const QStringList caps = index.data(ShortcutListModel::KeyCapsRole).toStringList();
    const int actionsLeft = row.right() - RowActionStrip::widthFor(2) + 1;
    const int capsWidth = KeyCapBadges::width(caps);
    // The caps are as wide as their text needs and leave 8 pixels before the actions, so a longer
    // key sequence takes its room from the label and description.
    const QRect capsArea(actionsLeft - capsWidth - 8, row.top(), capsWidth, row.height());
    KeyCapBadges::paint(painter, capsArea, caps, theme);

    paintActions(painter, option, index, theme);

    const int left = row.left() + kTextLeft;
    // With the caps starting at 432 in a row at 0, the text gets 432 - 12 - 60 = 360 pixels. A
    // narrow row would make this negative, so it stops at 0.
    const int textWidth = std::max(0, capsArea.left() - 12 - left);
    const QFont titleFont = sized(option.font, 14, 700);
    const QFontMetrics titleMetrics(titleFont);
    const bool customised = index.data(ShortcutListModel::CustomizedRole).toBool();
    const QString tag = QStringLiteral("Custom");
    const QFont tagFont = sized(option.font, 10, 700);
    // The 12 are the pill's padding, 6 on each side of the word.
    const int tagWidth = customised ? QFontMetrics(tagFont).horizontalAdvance(tag) + 12 : 0;
    // The title gives up the tag's width and a gap of 6 before it is elided. With 360 pixels and a
    // tag of 50 it keeps 304, so the pill starts at 60 + 304 + 6 = 370 at the latest and ends at
    // 420, where the text room ends.
    const QString title =
        CellDelegate::elide(titleMetrics, index.data().toString(), std::max(0, textWidth - tagWidth - 6));
    painter->setFont(titleFont);
    painter->setPen(theme.color(AppTheme::ColorRole::onSurface));
    const QRect titleBox(left, row.top() + row.height() / 2 - 20, textWidth, 20);
    painter->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title);
    if (customised) {
        const QRect pill(left + titleMetrics.horizontalAdvance(title) + 6, titleBox.top() + 2, tagWidth, 16);
        QPainterPath path;
        path.addRoundedRect(pill, 8, 8);
        QColor tagTint = kBlue;
        tagTint.setAlphaF(0.15f);
        painter->fillPath(path, tagTint);
        painter->setFont(tagFont);
        painter->setPen(kBlue);
        painter->drawText(pill, Qt::AlignCenter, tag);
    }
    const QFont descriptionFont = sized(option.font, 12, 400);
    painter->setFont(descriptionFont);
    painter->setPen(QColor(0xFF64748B));
    painter->drawText(
        QRect(left, row.top() + row.height() / 2 + 2, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
        CellDelegate::elide(QFontMetrics(descriptionFont),
                            index.data(ShortcutListModel::DescriptionRole).toString(), textWidth));
    // Tabbed into, the list's current row (which Enter edits) wears the ring.
    if (option.state & QStyle::State_HasFocus) {
        // A 2 pixel pen is centred on its path, so moving the path in by 1 keeps the whole ring
        // inside the row.
        painter->setPen(QPen(theme.focusRingColor(), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), 8, 8);
    }
    painter->restore();
}
