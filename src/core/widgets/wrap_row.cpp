/*
 * Flows widgets from left to right in one routine used both to measure and to place them, so the
 * height reported to the layout matches the positions given later.
 */
#include "core/widgets/wrap_row.h"

#include <algorithm>

WrapRow::WrapRow(int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : SelfArrangingWidget(parent), _horizontalSpacing(horizontalSpacing), _verticalSpacing(verticalSpacing) {}

void WrapRow::addWidget(QWidget* widget) {
    adopt(widget);
}

int WrapRow::arrange(int width, bool apply) const {
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget* widget : arranged()) {
        const QSize hint = widget->sizeHint();
        const int w = std::min(hint.width(), std::max(width, 1));
        // With a width of 200 and gaps of 12, widgets of 90, 90 and 50 put two on the first line
        // (ending at 192); the third would start at 204 and wraps. A line's first widget never
        // wraps.
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineHeight + _verticalSpacing;
            lineHeight = 0;
        }
        if (apply)
            widget->setGeometry(x, y, w, hint.height());
        x += w + _horizontalSpacing;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight;
}

int WrapRow::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize WrapRow::sizeHint() const {
    int width = 0;
    for (QWidget* widget : arranged())
        width += widget->sizeHint().width() + _horizontalSpacing;
    // Takes off the gap after the last widget; an empty row gives 0, not a negative width.
    width = std::max(0, width - _horizontalSpacing);
    return {width, heightForWidth(width)};
}

QSize WrapRow::minimumSizeHint() const {
    int widest = 0;
    for (QWidget* widget : arranged())
        widest = std::max(widest, widget->sizeHint().width());
    return {std::min(widest, 200), heightForWidth(width() > 0 ? width() : widest)};
}
