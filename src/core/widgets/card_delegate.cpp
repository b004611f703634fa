/*
 * Turns a model row into a card or a tile and answers the questions that depend on where its parts
 * stand: its height, its tooltips, its clicks and the areas it draws on. For a card, geometry()
 * measures the text parts from top to bottom, and painting, sizing, ink and tooltips read that one
 * result. Nothing is cached: each call measures again from the row's data, the current theme and
 * the view's expanded state. The foot is placed from the card's bottom edge instead, by
 * actionRects(), which painting and clicks share so that a press lands on the button as drawn.
 * Tiles go without geometry() and have a layout of their own in paintTile().
 */
#include "core/widgets/card_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/avatar.h"
#include "core/widgets/badge_delegate.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/cell_delegate.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

constexpr int footHeight = 40;
constexpr int detailGap = 9;
constexpr int leadingSize = 40;
constexpr int leadingGap = 12;

// A part the layout lacks (column -1) reads as empty text, so callers can measure and draw it
// without asking first whether it exists.
QString textAt(const QModelIndex& index, int column) {
    return column < 0 ? QString() : index.siblingAtColumn(column).data(Qt::DisplayRole).toString();
}

CellTone toneAt(const QModelIndex& index, int column) {
    return column < 0 ? CellTone::plain
                      : index.siblingAtColumn(column).data(TableModelBase::StateRole).value<CellTone>();
}

// Needs a valid index, since an invalid one has no model to ask; through lineAt() this holds for
// geometry() as well, as soon as the layout has lines.
QString titleOf(const QModelIndex& index, int column) {
    return index.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The pieces `text` breaks into at `width`, at word boundaries (anywhere in a word wider than that).
QStringList wrapped(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList pieces;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A line broken at a space keeps that space in its range; trimming drops it, and a piece
        // made of blanks alone takes no line on the card.
        const QString piece = text.mid(line.textStart(), line.textLength()).trimmed();
        if (!piece.isEmpty())
            pieces.append(piece);
    }
    layout.endLayout();
    return pieces;
}

// A "Label: value" line of a card: one line high for each line its value stands on.
struct Line {
    // Geometry and text of one column's entry, filled by lineAt() and drawn as it stands by
    // paintLine(). The height of `rect` follows from the values: three of them make it 60 high.
    int column = -1;
    QRect rect;
    QString label;
    int labelWidth = 0; // as drawn: at most half the line
    QStringList values; // as drawn: wrapped or cut to the value's width
    int textWidth = 0;  // the label's advance and the longest value's
    bool cut = false;   // some of the value is left out (then its tooltip shows it whole)
};

// The line of `column` whose top is `top` in the text's column `inner`.
Line lineAt(const QModelIndex& index, int column, const QRect& inner, int top, const QFont& font, bool wrap) {
    const QFontMetrics metrics(font);
    Line line;
    line.column = column;
    const QString title = titleOf(index, column);
    line.label = title.isEmpty() ? QString() : title + QStringLiteral(": ");
    const int labelAdvance = metrics.horizontalAdvance(line.label);
    line.labelWidth = line.label.isEmpty() ? 0 : qMin(inner.width() / 2, labelAdvance);
    line.values = CardDelegate::wrapLines(textAt(index, column), font, inner.width() - line.labelWidth, wrap,
                                          &line.cut);
    int valueWidth = 0;
    for (const QString& value : line.values)
        valueWidth = qMax(valueWidth, metrics.horizontalAdvance(value));
    // Uses the label's full advance even where it is drawn narrower, so the sum can exceed the
    // line; inkRects() limits it to the line's width.
    line.textWidth = labelAdvance + valueWidth;
    // wrapLines() returns at least one entry, so a line with an empty value still takes one
    // lineHeight and the next one does not land on top of it.
    line.rect = QRect(inner.left(), top, inner.width(),
                      static_cast<int>(line.values.size()) * CardDelegate::lineHeight);
    return line;
}

// The label, then the value in its tone, its lines under one another beside the label.
void paintLine(QPainter* painter, const Line& line, const QModelIndex& index, const AppTheme& theme) {
    // Has to be the font geometry() hands to lineAt(): the values were broken and cut for its
    // widths and are drawn here without another check.
    const QFont font = theme.textStyle(Text::bodySmall).font();
    const QFontMetrics metrics(font);
    const QRect& rect = line.rect;
    painter->setFont(font);
    painter->setPen(theme.color(Role::secondary));
    painter->drawText(QRect(rect.left(), rect.top(), line.labelWidth, CardDelegate::lineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      CellDelegate::elide(metrics, line.label, line.labelWidth));
    painter->setPen(theme.toneColor(toneAt(index, line.column)));
    QRect value(rect.left() + line.labelWidth, rect.top(), rect.width() - line.labelWidth,
                CardDelegate::lineHeight);
    // Each value is one finished piece, so the rectangle steps down by one lineHeight per piece
    // and Qt is told not to break the text again.
    for (const QString& text : line.values) {
        painter->drawText(value, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        value.translate(0, CardDelegate::lineHeight);
    }
}

// The fill and the border tell different things: retired wins over hover for the fill, while focus
// or selection changes only the border, so a retired card can still show as the current one.
void paintPanel(QPainter* painter, const QRect& rect, const QStyleOptionViewItem& option,
                const AppTheme& theme, bool retired = false) {
    const bool current = option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(theme.color(retired ? Role::surfaceContainerHigh
                                  : hover ? Role::surfaceContainerLow
                                          : Role::surface));
    painter->setPen(QPen(theme.color(current ? Role::primary : Role::outline), current ? 2 : 1));
    // A pen is centred on the outline, so half of the 2 pixel border falls outside the path.
    // Moving the path in by 1 keeps it within the card's rectangle, where a repaint of the item
    // covers it.
    painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 12, 12);
}
} // namespace

// Where the parts of a card stand: one measure for its painting, the ink a message leaves in view and
// its height, so that they cannot drift apart.
struct CardDelegate::Geometry {
    QRect inner;   // the text's column, right of the leading badge
    QRect leading; // null without a leading badge
    QRect title;   // the title row, the trailing figure at its right
    int titleWidth = 0;
    int trailingWidth = 0;
    QRect subtitle; // null without a subtitle or a badge
    int subtitleWidth = 0;
    int badgeWidth = 0;
    QList<Line> lines;
    int divider = -1; // the rule above an expanded card's details; -1 while collapsed
    QList<Line> details;
    QRect body; // under the lines, as high as the body the card paints (none: zero)

    // The width the title and the subtitle are drawn in, left of the trailing figure and the badge.
    int titleRoom() const { return title.width() - trailingWidth - 8; }
    // The 8 is the gap to the badge and is taken off even without one: a row 300 wide with a badge
    // of 60 leaves 232. Callers check that `subtitle` is not null first, as a null one would give
    // a negative room.
    int subtitleRoom() const { return subtitle.width() - badgeWidth - 8; }
};

// Works on each written line by itself: one that is too wide is wrapped or elided, and the limit
// of mostLines is applied to the sum at the end. Wrapping alone loses no words and leaves `cut`
// false; eliding a line or dropping surplus ones sets it, which is what makes helpEvent() offer
// the whole text.
QStringList CardDelegate::wrapLines(const QString& text, const QFont& font, int width, bool wrap, bool* cut) {
    const QFontMetrics metrics(font);
    QStringList lines;
    *cut = false;
    for (const QString& written : text.split(QLatin1Char('\n'))) {
        const QString line = written.trimmed();
        if (line.isEmpty())
            continue;
        if (wrap && metrics.horizontalAdvance(line) > width) {
            lines += wrapped(line, font, width);
            continue;
        }
        // Compared with the trimmed line, so blanks at the ends of a written line do not count as
        // text left out.
        const QString shown = CellDelegate::elide(metrics, line, width);
        *cut = *cut || shown != line;
        lines.append(shown);
    }
    // An empty text gives one empty line, so callers can rely on a non-empty list and on a height
    // of at least one line.
    if (lines.isEmpty())
        lines.append(QString());
    if (lines.size() > mostLines) {
        lines = lines.mid(0, mostLines);
        // With 8 pieces the first 6 stay and the sixth takes the ellipsis. It is added before
        // eliding so that its own width is counted; the check below puts it back if the elided
        // text no longer ends in one.
        lines.last() = CellDelegate::elide(metrics, lines.last() + QChar(0x2026), width);
        if (!lines.last().endsWith(QChar(0x2026)))
            lines.last() += QChar(0x2026);
        *cut = true;
    }
    return lines;
}

// The view becomes the delegate's QObject parent and so deletes it; `_view` is used everywhere
// without a null check.
CardDelegate::CardDelegate(CardLayout layout, CardListView* view)
    : QStyledItemDelegate(view), _layout(std::move(layout)), _view(view) {}

void CardDelegate::setActions(QList<RowAction> actions) {
    _actions = std::move(actions);
}

// Decided for the whole list and not per row: a card whose actions are all hidden by setShownIf()
// keeps the height of the foot.
bool CardDelegate::hasFoot() const {
    return !_actions.isEmpty() || _view->isExpandable();
}

// geometry() calls this for each measurement, not only for painting, so an override has to give
// the same height for the same row, width and expanded state. Zero means that paintBody() is not
// called at all.
int CardDelegate::bodyHeight(const QModelIndex& index, int width) const {
    Q_UNUSED(index);
    Q_UNUSED(width);
    return 0;
}

void CardDelegate::paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    Q_UNUSED(painter);
    Q_UNUSED(rect);
    Q_UNUSED(index);
}

// `rect` is the same rectangle paintBody() gets, so an override can find the part under `pos` with
// the same arithmetic. An empty result lets the row's own tip show.
QString CardDelegate::bodyToolTip(const QModelIndex& index, const QRect& rect, const QPoint& pos) const {
    Q_UNUSED(index);
    Q_UNUSED(rect);
    Q_UNUSED(pos);
    return QString();
}

// Decides only about the chevron: the foot's height goes by hasFoot(), and the lines added on
// expanding come from the layout's details.
bool CardDelegate::hasDetails(const QModelIndex& index) const {
    Q_UNUSED(index);
    return !_layout.details.isEmpty();
}

int CardDelegate::cardWidth() const {
    const int leading = _layout.leading >= 0 ? leadingSize + leadingGap : 0;
    // sizeHint() wraps text at this width, so it has to match the width the view gives a card, or
    // the height would not fit the lines painted. The lower bound with a leading badge is 2 * 16 +
    // 52 + 1 = 85, which leaves the text column one pixel in a very narrow view.
    return qMax(2 * padding + leading + 1, _view->viewport()->width() - 2 * _view->spacing());
}

// Stacks the parts downwards: `top` is the first free pixel row and each part moves it on. Only
// the top, left and width of `rect` matter here, never its height, which is why sizeHint() can
// call this before the height is known.
CardDelegate::Geometry CardDelegate::geometry(const QRect& rect, const QModelIndex& index,
                                              const AppTheme& theme) const {
    Geometry g;
    g.inner = rect.adjusted(padding, padding, -padding, -padding);
    if (_layout.leading >= 0) {
        g.leading = QRect(g.inner.left(), g.inner.top(), leadingSize, leadingSize);
        g.inner.setLeft(g.inner.left() + leadingSize + leadingGap);
    }
    const QRect& inner = g.inner;
    const QFontMetrics titleMetrics(theme.textStyle(Text::titleSmall).font());
    const QString trailing = textAt(index, _layout.trailing);
    // At most half the row, so a long figure cannot push the title out: in a row of 300 it takes
    // up to 150 and titleRoom() is then 142.
    g.trailingWidth =
        trailing.isEmpty() ? 0 : qMin(inner.width() / 2, titleMetrics.horizontalAdvance(trailing));
    g.title = QRect(inner.left(), inner.top(), inner.width(), 22);
    g.titleWidth = titleMetrics.horizontalAdvance(textAt(index, _layout.title));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a title at 16 with
    // height 22 ends at 37, and the next part may start at 38.
    int top = g.title.bottom() + 1;
    const QFontMetrics small(theme.textStyle(Text::bodySmall).font());
    // Goes by the layout and not by the row's data, so a card with an empty subtitle keeps the
    // row's space; lines with an empty value, in contrast, take none.
    if (_layout.subtitle >= 0 || _layout.badge >= 0) {
        g.subtitle = QRect(inner.left(), top + 2, inner.width(), lineHeight);
        g.subtitleWidth = small.horizontalAdvance(textAt(index, _layout.subtitle));
        const QString badge = textAt(index, _layout.badge);
        g.badgeWidth =
            badge.isEmpty()
                ? 0
                : QFontMetrics(theme.textStyle(Text::labelSmall).font()).horizontalAdvance(badge) + 20;
        top = g.subtitle.bottom() + 1;
    }
    const QFont smallFont = theme.textStyle(Text::bodySmall).font();
    for (int column : shownLines(index)) {
        g.lines.append(lineAt(index, column, inner, top, smallFont, _layout.wrapped.contains(column)));
        top = g.lines.last().rect.bottom() + 1;
    }
    // Unlike the lines above, details are listed even when their value is empty. If those lines
    // end at 80, the divider stands at 84 and the first detail starts at 89.
    if (_view->isExpanded(index.data(TableModelBase::IdRole).toString()) && !_layout.details.isEmpty()) {
        g.divider = top + detailGap / 2;
        top += detailGap;
        for (int column : _layout.details) {
            g.details.append(lineAt(index, column, inner, top, smallFont, _layout.wrapped.contains(column)));
            top = g.details.last().rect.bottom() + 1;
        }
    }
    g.body = QRect(inner.left(), top, inner.width(), bodyHeight(index, inner.width()));
    return g;
}

void CardDelegate::setShownIf(std::function<bool(const QModelIndex&, const QString&)> shown) {
    _shown = std::move(shown);
}

// Keeps the order of `_actions`. The positions in this list are those of the rectangles from
// actionRects(), so both have to be taken for the same index.
QList<RowAction> CardDelegate::actionsOf(const QModelIndex& index) const {
    if (!_shown || !index.isValid())
        return _actions;
    QList<RowAction> shown;
    for (const RowAction& action : _actions)
        if (_shown(index, action.key))
            shown.append(action);
    return shown;
}

QList<int> CardDelegate::shownLines(const QModelIndex& index) const {
    QList<int> shown;
    // An invalid index has no values to test, so it gets every line of the layout.
    for (int column : _layout.lines)
        if (!index.isValid() || !textAt(index, column).isEmpty())
            shown.append(column);
    return shown;
}

QStringList CardDelegate::valueLines(const QRect& rect, const QModelIndex& index, int column) const {
    const Geometry g = geometry(rect, index, AppTheme::current());
    // Lines are searched before details, so a column listed in both answers with its entry among
    // the lines. Collapsed details are not in the geometry and give an empty list.
    for (const Line& line : g.lines + g.details)
        if (line.column == column)
            return line.values;
    return {};
}

QRect CardDelegate::bodyRect(const QRect& rect, const QModelIndex& index) const {
    return geometry(rect, index, AppTheme::current()).body;
}

QList<QRect> CardDelegate::actionRects(const QRect& rect, const QModelIndex& index) const {
    const QList<RowAction> actions = actionsOf(index);
    if (_view->isTileMode() || actions.isEmpty())
        return {};
    // Reaches 8 pixels past the text column on both sides and is measured from the bottom edge: in
    // a card 200 high at y 0 it covers 155 to 194. Cards of different heights thus keep their
    // actions at the same distance from the edge.
    const QRect foot(rect.left() + padding - 8, rect.bottom() - footHeight - 4,
                     rect.width() - 2 * padding + 16, footHeight);
    return RowActionStrip::rects(foot, actions, Qt::AlignRight);
}

// Reports the width the text really takes rather than its whole row, so the empty space beside a
// short title counts as free. Parts that draw nothing add no rectangle.
QList<QRect> CardDelegate::inkRects(const QRect& rect, const QModelIndex& index) const {
    if (_view->isTileMode())
        return {rect};
    const Geometry g = geometry(rect, index, AppTheme::current());
    QList<QRect> ink = actionRects(rect, index);
    if (!g.leading.isNull())
        ink.append(g.leading);
    // A text drawn from the left of `row`, at most `room` wide, and one drawn at its right.
    const auto fromLeft = [&ink](const QRect& row, int width, int room) {
        if (width > 0)
            ink.append(QRect(row.left(), row.top(), qMin(width, room), row.height()));
    };
    const auto atRight = [&ink](const QRect& row, int width) {
        // right() is the last pixel inside the row, hence the + 1: in a row from 0 to 299, a width
        // of 60 covers 240 to 299.
        if (width > 0)
            ink.append(QRect(row.right() - width + 1, row.top(), width, row.height()));
    };
    fromLeft(g.title, g.titleWidth, g.titleRoom());
    atRight(g.title, g.trailingWidth);
    if (!g.subtitle.isNull()) {
        fromLeft(g.subtitle, g.subtitleWidth, g.subtitleRoom());
        atRight(g.subtitle, g.badgeWidth);
    }
    for (const Line& line : g.lines + g.details)
        fromLeft(line.rect, line.textWidth, line.rect.width());
    if (g.body.height() > 0)
        ink.append(g.body);
    return ink;
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(option);
    if (_view->isTileMode())
        return _view->tileSize();
    // The height of 0 is a placeholder, since the height is what this measurement is to find.
    const Geometry g = geometry(QRect(0, 0, cardWidth(), 0), index, AppTheme::current());
    int height = g.body.top() + g.body.height() + padding;
    // With little text the leading badge sets the height: 16 above, 40 and 16 below make at least
    // 72.
    if (_layout.leading >= 0)
        height = qMax(height, 2 * padding + leadingSize);
    // The foot shares 8 pixels with the bottom padding, so it adds 32. Text ending at 80 gives 96,
    // then 128 with the foot, and actionRects() starts the foot at 83, just clear of the text.
    if (hasFoot())
        height += footHeight - 8;
    return {200, height};
}

void CardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // The view paints its items with one painter, so the font, pen, brush and antialiasing set for
    // this card must not carry over to the next.
    painter->save();
    if (_view->isTileMode())
        paintTile(painter, option, index);
    else
        paintCard(painter, option, index);
    painter->restore();
}

void CardDelegate::paintCard(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    const Geometry g = geometry(option.rect, index, theme);
    const bool retired = _layout.retired && _layout.retired(index);
    // Comes first, as its fill covers the whole card and would hide whatever was painted before
    // it.
    paintPanel(painter, option.rect, option, theme, retired);
    if (!g.leading.isNull()) {
        const CellTone tone = toneAt(index, _layout.leading);
        // The tone colours both the glyph and, at an alpha of 36 out of 255, the shape behind it.
        // A plain tone has no colour of its own to show, so the primary one stands in.
        const QColor tint = theme.toneColor(tone == CellTone::plain ? CellTone::primary : tone);
        // The conditional picks which field of `look` is assigned, so the same cell text ends up
        // either as letters or as an icon name.
        Avatar::Look look;
        (_layout.leadingIsText ? look.text : look.icon) = textAt(index, _layout.leading);
        if (_layout.leadingSquare)
            look.shape = Avatar::Shape::roundedSquare;
        look.background = QColor(tint.red(), tint.green(), tint.blue(), 36);
        look.foreground = tint;
        Avatar::paint(*painter, g.leading, look);
    }

    // Title and trailing figure.
    QFont titleFont = theme.textStyle(Text::titleSmall).font();
    titleFont.setStrikeOut(retired);
    const QFontMetrics titleMetrics(titleFont);
    const QString trailing = textAt(index, _layout.trailing);
    painter->setFont(titleFont);
    painter->setPen(theme.color(Role::onSurface));
    // The rectangle is narrowed by the same amount titleRoom() subtracts; if the two differed, the
    // title would be clipped or run into the trailing figure.
    painter->drawText(g.title.adjusted(0, 0, -(g.trailingWidth + 8), 0), Qt::AlignLeft | Qt::AlignVCenter,
                      CellDelegate::elide(titleMetrics, textAt(index, _layout.title), g.titleRoom()));
    if (!trailing.isEmpty()) {
        painter->setPen(theme.toneColor(toneAt(index, _layout.trailing)));
        painter->drawText(g.title, Qt::AlignRight | Qt::AlignVCenter,
                          CellDelegate::elide(titleMetrics, trailing, g.trailingWidth));
    }

    // Subtitle and badge.
    if (!g.subtitle.isNull()) {
        const QFont badgeFont = theme.textStyle(Text::labelSmall).font();
        const QFont font = theme.textStyle(Text::bodySmall).font();
        painter->setFont(font);
        painter->setPen(theme.color(Role::secondary));
        painter->drawText(
            g.subtitle.adjusted(0, 0, -(g.badgeWidth + 8), 0), Qt::AlignLeft | Qt::AlignVCenter,
            CellDelegate::elide(QFontMetrics(font), textAt(index, _layout.subtitle), g.subtitleRoom()));
        const CellTone tone = toneAt(index, _layout.badge);
        BadgeDelegate::paintBadge(painter, g.subtitle, Qt::AlignRight, textAt(index, _layout.badge),
                                  theme.toneColor(tone == CellTone::plain ? CellTone::muted : tone),
                                  badgeFont);
    }

    for (const Line& line : g.lines)
        paintLine(painter, line, index, theme);
    // A collapsed card has -1 here. A card scrolled partly out can have a negative divider too,
    // but that lies above the viewport, so leaving it out changes nothing on screen.
    if (g.divider >= 0) {
        painter->setPen(theme.color(Role::divider));
        painter->drawLine(g.inner.left(), g.divider, g.inner.right(), g.divider);
    }
    for (const Line& line : g.details)
        paintLine(painter, line, index, theme);
    if (g.body.height() > 0)
        paintBody(painter, g.body, index);

    if (_view->isExpandable() && hasDetails(index)) {
        // Centred on the foot's height: with the card's bottom at 199 it covers 163 to 186, inside
        // the foot's 155 to 194, and so lines up with the actions at the right.
        const QRect chevron(g.inner.left(), option.rect.bottom() - footHeight + 4, 24, 24);
        const QString glyph = _view->isExpanded(index.data(TableModelBase::IdRole).toString())
                                  ? QStringLiteral("expand_less")
                                  : QStringLiteral("expand_more");
        AppIcons::icon(glyph, theme.color(Role::secondary), 24).paint(painter, chevron);
    }
    // The pointer is read at paint time and mapped to the viewport, the coordinates the card's
    // rectangle is in, so an action's hover look changes only when the card is repainted.
    const QPoint hover = _view->viewport()->mapFromGlobal(QCursor::pos());
    RowActionStrip::paint(painter, actionsOf(index), actionRects(option.rect, index), hover, theme);
}

// The tile's size is fixed by the view, so the badge, title and subtitle flow down from the top
// while the trailing figure is pinned to the bottom edge, where it lines up across a row of tiles.
void CardDelegate::paintTile(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const AppTheme theme = AppTheme::current();
    paintPanel(painter, option.rect, option, theme);
    const QRect inner = option.rect.adjusted(12, 12, -12, -12);
    const QFont badgeFont = theme.textStyle(Text::labelSmall).font();
    int top = inner.top();
    const QString badge = textAt(index, _layout.badge);
    if (!badge.isEmpty()) {
        const CellTone tone = toneAt(index, _layout.badge);
        BadgeDelegate::paintBadge(painter, QRect(inner.left(), top, inner.width(), 22), Qt::AlignRight, badge,
                                  theme.toneColor(tone == CellTone::plain ? CellTone::muted : tone),
                                  badgeFont);
        // Moves the title down only when there is a badge: 22 for its row and 4 as a gap. A tile
        // without one starts with its title at the top.
        top += 26;
    }
    const QFont titleFont = theme.textStyle(Text::titleSmall).font();
    const QFontMetrics titleMetrics(titleFont);
    painter->setFont(titleFont);
    painter->setPen(theme.color(Role::onSurface));
    for (const QString& line :
         CellDelegate::fitLines(textAt(index, _layout.title), titleFont, inner.width())) {
        painter->drawText(QRect(inner.left(), top, inner.width(), titleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, line);
        top += titleMetrics.height();
    }
    const QFont small = theme.textStyle(Text::bodySmall).font();
    const QString subtitle = textAt(index, _layout.subtitle);
    if (!subtitle.isEmpty()) {
        painter->setFont(small);
        painter->setPen(theme.color(Role::secondary));
        painter->drawText(QRect(inner.left(), top + 2, inner.width(), lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          CellDelegate::elide(QFontMetrics(small), subtitle, inner.width()));
    }
    const QString trailing = textAt(index, _layout.trailing);
    if (!trailing.isEmpty()) {
        const QFont strong = theme.textStyle(Text::titleMedium).font();
        painter->setFont(strong);
        const CellTone tone = toneAt(index, _layout.trailing);
        painter->setPen(theme.toneColor(tone == CellTone::plain ? CellTone::primary : tone));
        painter->drawText(QRect(inner.left(), inner.bottom() - 22, inner.width(), 22),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          CellDelegate::elide(QFontMetrics(strong), trailing, inner.width()));
    }
}

// Handles the left button only. Over an action the press and the double click are consumed without
// effect and the release triggers it; elsewhere the result is false, which leaves the event to the
// view's own handling.
bool CardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QList<QRect> rects = actionRects(option.rect, index);
    const int hit = RowActionStrip::hit(rects, mouse->position().toPoint());
    if (hit < 0) {
        // A click (press and release on the same card) elsewhere on an expandable card toggles it.
        if (type == QEvent::MouseButtonRelease) {
            const QString id = index.data(TableModelBase::IdRole).toString();
            if (_view->isExpandable())
                _view->setExpanded(id, !_view->isExpanded(id));
            // Sent after the toggle, so a receiver that asks the view already sees the new
            // expanded state. It is sent for cards that do not expand as well.
            emit cardClicked(id);
        }
        return false;
    }
    // `hit` counts among the actions this card shows, so it must index actionsOf() and not
    // `_actions`: with the first of three hidden, hit 0 is the second.
    if (type == QEvent::MouseButtonRelease)
        emit actionTriggered(actionsOf(index).at(hit).key, index.data(TableModelBase::IdRole).toString());
    return true;
}

// Looks for the most specific tip first: title, subtitle, lines and details, then the body, and
// last the row's own. It measures with the same geometry() as painting, so a text counts as cut
// exactly where the card was short of room.
bool CardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A cut title, subtitle or line reads whole in its tip; elsewhere the row's own tip. All are stored
    // text (a product's name, a reason pulled from the cloud): shown as written, never as markup.
    if (!_view->isTileMode()) {
        const Geometry g = geometry(option.rect, index, AppTheme::current());
        const auto cutRow = [&](const QRect& row, int width, int room, int column) {
            // Only the part where the text is drawn answers, so the pointer over the trailing
            // figure or the badge does not bring up the tip of the text beside it.
            if (width <= room || !QRect(row.left(), row.top(), room, row.height()).contains(event->pos()))
                return false;
            CellDelegate::showPlainTip(event, view, row, textAt(index, column));
            return true;
        };
        if (cutRow(g.title, g.titleWidth, g.titleRoom(), _layout.title) ||
            (!g.subtitle.isNull() && cutRow(g.subtitle, g.subtitleWidth, g.subtitleRoom(), _layout.subtitle)))
            return true;
        for (const Line& line : g.lines + g.details)
            if (line.cut && line.rect.contains(event->pos())) {
                CellDelegate::showPlainTip(event, view, line.rect, line.label + textAt(index, line.column));
                return true;
            }
        // A body of zero height contains no point, so the virtual call is made only for cards that
        // have one.
        if (g.body.contains(event->pos())) {
            if (const QString tip = bodyToolTip(index, g.body, event->pos()); !tip.isEmpty()) {
                CellDelegate::showPlainTip(event, view, g.body, tip);
                return true;
            }
        }
    }
    // Tiles get here directly, whatever part the pointer is on.
    CellDelegate::showPlainTip(event, view, option.rect, index.data(Qt::ToolTipRole).toString());
    return true;
}
