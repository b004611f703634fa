/*
 * Changes the font in the style option after the base has filled it; fixed-pitch text also gets
 * its own line layout, while bold text keeps the base's.
 */
#include "core/widgets/emphasis_cell_delegate.h"

#include <QFontDatabase>
#include <QFontMetrics>

EmphasisCellDelegate::EmphasisCellDelegate(Emphasis emphasis, QObject* parent)
    : CellDelegate(parent), _emphasis(emphasis) {}

void EmphasisCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    CellDelegate::initStyleOption(option, index);
    if (_emphasis == Emphasis::bold) {
        option->font.setBold(true);
    } else {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The whole font is replaced, so of the base's font only the point size carries over.
        fixed.setPointSizeF(option->font.pointSizeF());
        option->font = fixed;
    }
}

QStringList EmphasisCellDelegate::textLines(const QString& text, const QFont& font, int width,
                                            bool* cut) const {
    if (_emphasis != Emphasis::fixedPitch)
        return CellDelegate::textLines(text, font, width, cut);
    const QFontMetrics metrics(font);
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A width of zero or less means no limit: the text comes back whole and `cut` is false.
    const bool fits = width <= 0 || metrics.horizontalAdvance(flat) <= width;
    if (cut)
        *cut = !fits;
    return {fits ? flat : metrics.elidedText(flat, Qt::ElideMiddle, width)};
}
