/*
 * Paints a table cell as plain text over the row background drawn by the style, and answers
 * questions about its width, its wrapping and its tooltip. Painting, the cut test and the tooltip
 * take their lines from the virtual textLines, with the same font and padding, so an override of
 * it keeps them in agreement. The font is worked out for each cell through initStyleOption,
 * because the model can give a cell its own. The size hint bypasses textLines and measures the
 * text as one line.
 */
#include "core/widgets/cell_delegate.h"

#include "core/models/table_model_base.h"
#include "core/theme/app_theme.h"
#include "core/widgets/data_table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

CellDelegate::CellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

Qt::Alignment CellDelegate::alignmentOf(const QModelIndex& index) {
    const QVariant value = index.data(Qt::TextAlignmentRole);
    // A model may return the flags as Qt::Alignment or as a plain int. No value at all converts to
    // 0, which selects the default below.
    const Qt::Alignment alignment = value.metaType() == QMetaType::fromType<Qt::Alignment>()
                                        ? value.value<Qt::Alignment>()
                                        : Qt::Alignment(value.toInt());
    return alignment ? alignment : (Qt::AlignLeft | Qt::AlignVCenter);
}

QString CellDelegate::elide(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

void CellDelegate::paintLine(QPainter* painter, const QRect& rect, const QFont& font, const QColor& color,
                             const QString& text, Qt::Alignment alignment) {
    // The painter's font and pen stay changed afterwards; a caller that needs the old ones saves
    // them itself.
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                      elide(QFontMetrics(font), text, rect.width()));
}

QStringList CellDelegate::fitLines(const QString& text, const QFont& font, int width, bool* cut) {
    const QFontMetrics metrics(font);
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (cut)
        *cut = false;
    // A width of zero or less returns the whole text as one line and not cut, so a cell without
    // room gets no tooltip from helpEvent.
    if (width <= 0 || metrics.horizontalAdvance(flat) <= width)
        return {flat};
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Only the first line is laid out; whatever follows it is elided as a single string. With ten
    // characters to a line, "alpha beta gamma delta" gives "alpha beta", and "gamma delta", at
    // eleven characters, is cut.
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    const QString head = flat.left(first.textLength()).trimmed();
    const QString rest = flat.mid(first.textLength()).trimmed();
    // Happens when only spaces were left over after the first line.
    if (rest.isEmpty())
        return {head};
    const QString second = elide(metrics, rest, width);
    if (cut)
        *cut = second != rest;
    return {head, second};
}

QStringList CellDelegate::textLines(const QString& text, const QFont& font, int width, bool* cut) const {
    return fitLines(text, font, width, cut);
}

QFont CellDelegate::cellFont(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    return opt.font;
}

bool CellDelegate::cutsOrWraps(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    bool cut = false;
    // option.rect must have the column's real width; taking the padding off both sides gives the
    // width paint() uses.
    const QStringList lines = textLines(index.data(Qt::DisplayRole).toString(), cellFont(option, index),
                                        option.rect.width() - 2 * padding, &cut);
    return cut || lines.size() > 1;
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QString text = index.data(Qt::DisplayRole).toString();
    // Line breaks become spaces as in fitLines, so the measured text is the one that is drawn. An
    // advance of 100 gives a width of 100 + 24 + 4 = 128.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int width = QFontMetrics(cellFont(option, index)).horizontalAdvance(text);
    return {width + 2 * padding + roundingSlack, DataTable::standardRowHeight};
}

void CellDelegate::paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    QStyleOptionViewItem background = option;
    // Text, icon and the display flag are removed so that the style draws the background alone;
    // the caller paints the text over it.
    background.text.clear();
    background.icon = QIcon();
    background.features &= ~QStyleOptionViewItem::HasDisplay;
    background.index = index;
    // The view marks only the cell under the pointer; the whole row shows the hover.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        const QModelIndex hovered = view->indexAt(view->viewport()->mapFromGlobal(QCursor::pos()));
        // underMouse() is needed too: the pointer's position can map to a cell while another
        // window covers the view.
        if (hovered.isValid() && hovered.row() == index.row() && view->underMouse())
            background.state |= QStyle::State_MouseOver;
        else
            background.state &= ~QStyle::State_MouseOver;
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The background comes first, since it would cover text already painted.
    paintBackground(painter, opt, index);

    const QRect area = opt.rect.adjusted(padding, 2, -padding, -2);
    const QFontMetrics metrics(opt.font);
    const QStringList lines =
        textLines(index.data(Qt::DisplayRole).toString(), opt.font, area.width(), nullptr);
    const Qt::Alignment alignment = alignmentOf(index);
    const auto tone = index.data(TableModelBase::StateRole).value<CellTone>();
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(AppTheme::current().toneColor(tone));
    const int lineHeight = metrics.height();
    // Centres the lines as one block: in an area 44 high with lines of 16, two lines start 6 below
    // its top and one line starts 14 below.
    const int top = area.top() + (area.height() - lineHeight * static_cast<int>(lines.size())) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const QRect line(area.left(), top + i * lineHeight, area.width(), lineHeight);
        // Only the horizontal part of the model's alignment is used, as the block has already been
        // placed vertically.
        painter->drawText(line,
                          Qt::TextSingleLine | (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                          lines.at(i));
    }
    painter->restore();
}

bool CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Laid out in the font the cell is painted in (bold, fixed pitch), not the view's.
    const QString text = index.data(Qt::DisplayRole).toString();
    bool cut = false;
    textLines(text, cellFont(option, index), option.rect.width() - 2 * padding, &cut);
    // Text that wraps without being cut passes an empty string, which hides any tip still showing.
    // The original text is passed, not the flattened lines, so its line breaks survive.
    showPlainTip(event, view, option.rect, cut ? text : QString());
    return true;
}

void CellDelegate::showPlainTip(const QHelpEvent* event, QAbstractItemView* view, const QRect& rect,
                                const QString& text) {
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // Escaped, so nothing in it reads as markup; the lines it was written on stay lines.
    QString shown = text.toHtmlEscaped();
    // Must come after the escaping, which would otherwise turn these tags into visible text.
    shown.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    // The qt tag makes the tooltip read the string as rich text, so the escaped characters show as
    // themselves. The tip closes when the pointer leaves `rect`, given in viewport coordinates.
    QToolTip::showText(event->globalPos(), QStringLiteral("<qt>") + shown + QStringLiteral("</qt>"),
                       view->viewport(), rect);
}
