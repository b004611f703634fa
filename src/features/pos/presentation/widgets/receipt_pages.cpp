/*
 * Slices one continuous document into pages and draws a single slice at a time. The page count and
 * the painted slice both rest on the same page height, taken in the document's own units, so they
 * agree on where a page starts.
 */
#include "features/pos/presentation/widgets/receipt_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

ReceiptPages::ReceiptPages(std::unique_ptr<QTextDocument> document, QPageLayout pageLayout, QRectF printable,
                           int resolution, std::unique_ptr<QPaintDevice> device)
    : _device(std::move(device)), _document(std::move(document)), _pageLayout(std::move(pageLayout)),
      _printable(printable), _resolution(resolution) {}

// Defaulted here, where QTextDocument is a complete type: the header only declares it, and the
// unique_ptr must be able to delete it.
ReceiptPages::ReceiptPages(ReceiptPages&&) noexcept = default;
ReceiptPages& ReceiptPages::operator=(ReceiptPages&&) noexcept = default;
ReceiptPages::~ReceiptPages() = default;

double ReceiptPages::pageHeight() const {
    // The printable rectangle and the layout share their units: the scale is 1 but for rounding.
    return _printable.height() * _document->textWidth() / _printable.width();
}

int ReceiptPages::pageCount() const {
    // A part page counts as a whole one, so 2.1 pages give 3; an empty document still gets one.
    return std::max(1, int(std::ceil(_document->size().height() / pageHeight())));
}

void ReceiptPages::paint(QPainter& painter, int page) const {
    const double scale = _printable.width() / _document->textWidth();
    const double height = pageHeight();
    const double top = page * height;
    painter.save();
    painter.scale(scale, scale);
    painter.translate(0, -top);
    // Already in document units: with a height of 1000, page 2 covers 2000 to 3000.
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, _document->textWidth(), height);
    context.palette.setColor(QPalette::Text, Qt::black);
    _document->documentLayout()->draw(&painter, context);
    painter.restore();
}
