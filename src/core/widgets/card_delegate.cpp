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

namespace {
using Role = AppTheme::ColorRole;
using Text = AppTheme::TextRole;

constexpr int footHeight = 40;
constexpr int detailGap = 9;
constexpr int leadingSize = 40;
constexpr int leadingGap = 12;

QString textAt(const QModelIndex& index, int column) {
    return column < 0 ? QString() : index.siblingAtColumn(column).data(Qt::DisplayRole).toString();
}

CellTone toneAt(const QModelIndex& index, int column) {
    return column < 0 ? CellTone::plain
                      : index.siblingAtColumn(column).data(TableModelBase::StateRole).value<CellTone>();
}

QString titleOf(const QModelIndex& index, int column) {
    return index.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

constexpr int mostValueLines = 4;

// The lines a card line's value stands on: those it was written on (a reason typed on two lines), blank
// ones left out, at most four, the last ending in an ellipsis when more follow.
QStringList valueLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    if (lines.isEmpty())
        lines.append(QString());
    if (lines.size() > mostValueLines) {
        lines = lines.mid(0, mostValueLines);
        lines.last() += QChar(0x2026);
    }
    return lines;
}

int lineCount(const QModelIndex& index, int column) {
    return static_cast<int>(valueLines(textAt(index, column)).size());
}

// One "Label: value" line, the value in its tone; a value written on several lines takes as many,
// under one another beside the label.
void paintLine(QPainter* painter, const QRect& rect, const QModelIndex& index, int column,
               const AppTheme& theme) {
    const QFont font = theme.textStyle(Text::bodySmall).font();
    const QFontMetrics metrics(font);
    const QString title = titleOf(index, column);
    const QString label = title.isEmpty() ? QString() : title + QStringLiteral(": ");
    const int labelWidth = label.isEmpty() ? 0 : qMin(rect.width() / 2, metrics.horizontalAdvance(label));
    painter->setFont(font);
    painter->setPen(theme.color(Role::secondary));
    painter->drawText(QRect(rect.left(), rect.top(), labelWidth, rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, CellDelegate::elide(metrics, label, labelWidth));
    painter->setPen(theme.toneColor(toneAt(index, column)));
    QRect value = rect.adjusted(labelWidth, 0, 0, 0);
    for (const QString& line : valueLines(textAt(index, column))) {
        painter->drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
                          CellDelegate::elide(metrics, line, value.width()));
        value.translate(0, rect.height());
    }
}

void paintPanel(QPainter* painter, const QRect& rect, const QStyleOptionViewItem& option,
                const AppTheme& theme, bool retired = false) {
    const bool current = option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(theme.color(retired ? Role::surfaceContainerHigh
                                  : hover ? Role::surfaceContainerLow
                                          : Role::surface));
    painter->setPen(QPen(theme.color(current ? Role::primary : Role::outline), current ? 2 : 1));
    painter->drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 12, 12);
}
} // namespace

CardDelegate::CardDelegate(CardLayout layout, CardListView* view)
    : QStyledItemDelegate(view), _layout(std::move(layout)), _view(view) {}

void CardDelegate::setActions(QList<RowAction> actions) {
    _actions = std::move(actions);
}

bool CardDelegate::hasFoot() const {
    return !_actions.isEmpty() || _view->isExpandable();
}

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

bool CardDelegate::hasDetails(const QModelIndex& index) const {
    Q_UNUSED(index);
    return !_layout.details.isEmpty();
}

int CardDelegate::textWidth() const {
    const int card = _view->viewport()->width() - 2 * _view->spacing();
    return qMax(1, card - 2 * padding - (_layout.leading >= 0 ? leadingSize + leadingGap : 0));
}

void CardDelegate::setShownIf(std::function<bool(const QModelIndex&, const QString&)> shown) {
    _shown = std::move(shown);
}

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
    for (int column : _layout.lines)
        if (!index.isValid() || !textAt(index, column).isEmpty())
            shown.append(column);
    return shown;
}

QList<QRect> CardDelegate::actionRects(const QRect& rect, const QModelIndex& index) const {
    const QList<RowAction> actions = actionsOf(index);
    if (_view->isTileMode() || actions.isEmpty())
        return {};
    const QRect foot(rect.left() + padding - 8, rect.bottom() - footHeight - 4,
                     rect.width() - 2 * padding + 16, footHeight);
    return RowActionStrip::rects(foot, actions, Qt::AlignRight);
}

QList<QRect> CardDelegate::inkRects(const QRect& rect, const QModelIndex& index) const {
    if (_view->isTileMode())
        return {rect};
    const AppTheme theme = AppTheme::current();
    QList<QRect> ink = actionRects(rect, index);
    QRect inner = rect.adjusted(padding, padding, -padding, -padding);
    if (_layout.leading >= 0) {
        ink.append(QRect(inner.left(), inner.top(), leadingSize, leadingSize));
        inner.setLeft(inner.left() + leadingSize + leadingGap);
    }
    // A text drawn from the left of `row`, at most `room` wide, and one drawn at its right.
    const auto fromLeft = [&ink](const QRect& row, int width, int room) {
        if (width > 0)
            ink.append(QRect(row.left(), row.top(), qMin(width, room), row.height()));
    };
    const auto atRight = [&ink](const QRect& row, int width) {
        if (width > 0)
            ink.append(QRect(row.right() - width + 1, row.top(), width, row.height()));
    };
    const QFontMetrics titleMetrics(theme.textStyle(Text::titleSmall).font());
    const QString trailing = textAt(index, _layout.trailing);
    const int trailingWidth =
        trailing.isEmpty() ? 0 : qMin(inner.width() / 2, titleMetrics.horizontalAdvance(trailing));
    QRect row(inner.left(), inner.top(), inner.width(), 22);
    fromLeft(row, titleMetrics.horizontalAdvance(textAt(index, _layout.title)),
             row.width() - trailingWidth - 8);
    atRight(row, trailingWidth);
    int top = row.bottom() + 1;
    const QFontMetrics small(theme.textStyle(Text::bodySmall).font());
    if (_layout.subtitle >= 0 || _layout.badge >= 0) {
        row = QRect(inner.left(), top + 2, inner.width(), lineHeight);
        const QString badge = textAt(index, _layout.badge);
        const int badgeWidth =
            badge.isEmpty()
                ? 0
                : QFontMetrics(theme.textStyle(Text::labelSmall).font()).horizontalAdvance(badge) + 20;
        fromLeft(row, small.horizontalAdvance(textAt(index, _layout.subtitle)), row.width() - badgeWidth - 8);
        atRight(row, badgeWidth);
        top = row.bottom() + 1;
    }
    // A line's label and its value, as many lines high as the value is written on.
    const auto line = [&](int column) {
        const QString title = titleOf(index, column);
        const QString label = title.isEmpty() ? QString() : title + QStringLiteral(": ");
        const QStringList values = valueLines(textAt(index, column));
        int valueWidth = 0;
        for (const QString& value : values)
            valueWidth = qMax(valueWidth, small.horizontalAdvance(value));
        const int height = static_cast<int>(values.size()) * lineHeight;
        fromLeft(QRect(inner.left(), top, inner.width(), height), small.horizontalAdvance(label) + valueWidth,
                 inner.width());
        top += height;
    };
    for (int column : shownLines(index))
        line(column);
    if (_view->isExpanded(index.data(TableModelBase::IdRole).toString()) && !_layout.details.isEmpty()) {
        top += detailGap;
        for (int column : _layout.details)
            line(column);
    }
    if (const int body = bodyHeight(index, inner.width()); body > 0)
        ink.append(QRect(inner.left(), top, inner.width(), body));
    return ink;
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(option);
    if (_view->isTileMode())
        return _view->tileSize();
    int height = 2 * padding + 22;
    if (_layout.subtitle >= 0 || _layout.badge >= 0)
        height += lineHeight + 2;
    for (int column : shownLines(index))
        height += lineCount(index, column) * lineHeight;
    if (_view->isExpanded(index.data(TableModelBase::IdRole).toString()) && !_layout.details.isEmpty()) {
        height += detailGap;
        for (int column : _layout.details)
            height += lineCount(index, column) * lineHeight;
    }
    height += bodyHeight(index, textWidth());
    if (_layout.leading >= 0)
        height = qMax(height, 2 * padding + leadingSize);
    if (hasFoot())
        height += footHeight - 8;
    return {200, height};
}

void CardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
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
    const bool retired = _layout.retired && _layout.retired(index);
    paintPanel(painter, option.rect, option, theme, retired);
    QRect inner = option.rect.adjusted(padding, padding, -padding, -padding);
    if (_layout.leading >= 0) {
        const CellTone tone = toneAt(index, _layout.leading);
        const QColor tint = theme.toneColor(tone == CellTone::plain ? CellTone::primary : tone);
        Avatar::Look look;
        (_layout.leadingIsText ? look.text : look.icon) = textAt(index, _layout.leading);
        if (_layout.leadingSquare)
            look.shape = Avatar::Shape::roundedSquare;
        look.background = QColor(tint.red(), tint.green(), tint.blue(), 36);
        look.foreground = tint;
        Avatar::paint(*painter, QRect(inner.left(), inner.top(), leadingSize, leadingSize), look);
        inner.setLeft(inner.left() + leadingSize + leadingGap);
    }

    // Title and trailing figure.
    QFont titleFont = theme.textStyle(Text::titleSmall).font();
    titleFont.setStrikeOut(retired);
    const QFontMetrics titleMetrics(titleFont);
    const QString trailing = textAt(index, _layout.trailing);
    const int trailingWidth =
        trailing.isEmpty() ? 0 : qMin(inner.width() / 2, titleMetrics.horizontalAdvance(trailing));
    QRect row(inner.left(), inner.top(), inner.width(), 22);
    painter->setFont(titleFont);
    painter->setPen(theme.color(Role::onSurface));
    painter->drawText(
        row.adjusted(0, 0, -(trailingWidth + 8), 0), Qt::AlignLeft | Qt::AlignVCenter,
        CellDelegate::elide(titleMetrics, textAt(index, _layout.title), row.width() - trailingWidth - 8));
    if (!trailing.isEmpty()) {
        painter->setPen(theme.toneColor(toneAt(index, _layout.trailing)));
        painter->drawText(row, Qt::AlignRight | Qt::AlignVCenter,
                          CellDelegate::elide(titleMetrics, trailing, trailingWidth));
    }
    int top = row.bottom() + 1;

    // Subtitle and badge.
    if (_layout.subtitle >= 0 || _layout.badge >= 0) {
        row = QRect(inner.left(), top + 2, inner.width(), lineHeight);
        const QFont badgeFont = theme.textStyle(Text::labelSmall).font();
        const QString badge = textAt(index, _layout.badge);
        const int badgeWidth = badge.isEmpty() ? 0 : QFontMetrics(badgeFont).horizontalAdvance(badge) + 20;
        const QFont font = theme.textStyle(Text::bodySmall).font();
        painter->setFont(font);
        painter->setPen(theme.color(Role::secondary));
        painter->drawText(row.adjusted(0, 0, -(badgeWidth + 8), 0), Qt::AlignLeft | Qt::AlignVCenter,
                          CellDelegate::elide(QFontMetrics(font), textAt(index, _layout.subtitle),
                                              row.width() - badgeWidth - 8));
        const CellTone tone = toneAt(index, _layout.badge);
        BadgeDelegate::paintBadge(painter, row, Qt::AlignRight, badge,
                                  theme.toneColor(tone == CellTone::plain ? CellTone::muted : tone),
                                  badgeFont);
        top = row.bottom() + 1;
    }

    for (int column : shownLines(index)) {
        paintLine(painter, QRect(inner.left(), top, inner.width(), lineHeight), index, column, theme);
        top += lineCount(index, column) * lineHeight;
    }

    const QString id = index.data(TableModelBase::IdRole).toString();
    if (_view->isExpanded(id) && !_layout.details.isEmpty()) {
        top += detailGap / 2;
        painter->setPen(theme.color(Role::divider));
        painter->drawLine(inner.left(), top, inner.right(), top);
        top += detailGap - detailGap / 2;
        for (int column : _layout.details) {
            paintLine(painter, QRect(inner.left(), top, inner.width(), lineHeight), index, column, theme);
            top += lineCount(index, column) * lineHeight;
        }
    }
    if (const int body = bodyHeight(index, inner.width()); body > 0)
        paintBody(painter, QRect(inner.left(), top, inner.width(), body), index);

    if (_view->isExpandable() && hasDetails(index)) {
        const QRect chevron(inner.left(), option.rect.bottom() - footHeight + 4, 24, 24);
        const QString glyph =
            _view->isExpanded(id) ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
        AppIcons::icon(glyph, theme.color(Role::secondary), 24).paint(painter, chevron);
    }
    const QPoint hover = _view->viewport()->mapFromGlobal(QCursor::pos());
    RowActionStrip::paint(painter, actionsOf(index), actionRects(option.rect, index), hover, theme);
}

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
            emit cardClicked(id);
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease)
        emit actionTriggered(actionsOf(index).at(hit).key, index.data(TableModelBase::IdRole).toString());
    return true;
}

bool CardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The row's tip is stored text (a date pulled from the cloud, say): shown as written, never as markup.
    CellDelegate::showPlainTip(event, view, option.rect, index.data(Qt::ToolTipRole).toString());
    return true;
}
