/*
 * Shows the receipt's pages as white sheets stacked downwards and centred, at the paper's real
 * size or narrower if the widget is. Sheet size follows from the width alone, and the height
 * reported to the layout, the sheet positions and the painting share it. Until pages are set, the
 * sizes are zero and nothing is painted.
 */
#include "features/pos/presentation/widgets/receipt_preview.h"

#include "core/theme/app_theme.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kSheetGap = 12;
} // namespace

ReceiptPreview::ReceiptPreview(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ReceiptPreview::setPages(ReceiptPages pages) {
    _pages = std::move(pages);
    // New pages can change the paper and the page count, so the parent layout has to ask for the
    // size again.
    updateGeometry();
    update();
}

int ReceiptPreview::paperWidth() const {
    if (!_pages)
        return 0;
    // Inches times the screen's dots per inch: an 80 mm roll at 96 dpi is 302 pixels wide.
    return qRound(_pages->pageLayout().fullRect(QPageLayout::Inch).width() * logicalDpiX());
}

QSize ReceiptPreview::sheetSize(int width) const {
    if (!_pages)
        return {};
    const QSizeF paper = _pages->pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Shrinks to fit but never grows past real size; A4 at 420 pixels wide is 594 high.
    const int sheetWidth = std::min(width, paperWidth());
    return {sheetWidth, qRound(sheetWidth * paper.height() / paper.width())};
}

QRect ReceiptPreview::sheetRect(int page) const {
    const QSize size = sheetSize(width());
    return {(width() - size.width()) / 2, page * (size.height() + kSheetGap), size.width(), size.height()};
}

int ReceiptPreview::heightForWidth(int width) const {
    if (!_pages)
        return 0;
    const int pages = _pages->pageCount();
    // Gaps lie only between sheets: two of 594 take 1200 with one gap of 12.
    return pages * sheetSize(width).height() + (pages - 1) * kSheetGap;
}

QSize ReceiptPreview::sizeHint() const {
    return {paperWidth(), heightForWidth(paperWidth())};
}

void ReceiptPreview::paintEvent(QPaintEvent* event) {
    if (!_pages)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    const QColor edge = AppTheme::of(this).color(AppTheme::ColorRole::outlineVariant);
    const QRectF paper = _pages->paperRect();
    for (int page = 0; page < _pages->pageCount(); ++page) {
        const QRect sheet = sheetRect(page);
        if (!sheet.intersects(event->rect()))
            continue;
        painter.fillRect(sheet, Qt::white);
        painter.setPen(edge);
        // The outline is drawn one pixel past the rectangle's right and bottom, hence the smaller
        // rectangle.
        painter.drawRect(sheet.adjusted(0, 0, -1, -1));
        painter.save();
        painter.setClipRect(sheet);
        painter.translate(sheet.topLeft());
        // Scaling comes before the move to the printable corner, as that offset is in the layout's
        // device pixels, not the screen's.
        painter.scale(sheet.width() / paper.width(), sheet.height() / paper.height());
        painter.translate(_pages->printable().topLeft());
        _pages->paint(painter, page);
        painter.restore();
    }
}
