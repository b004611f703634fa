#pragma once

#include <QPageLayout>
#include <QPaintDevice>
#include <QRectF>

#include <memory>

class QPaintDevice;
class QPainter;
class QTextDocument;

// A receipt laid out on the pages of its paper, for the printer, the PDF and the preview alike: the
// one laid-out document, the paper's page layout, and the printable rectangle of a page, in the
// device pixels of the paint device the document was laid out for. Printing paints each page on the
// printer; the preview paints the same pages, scaled, on its sheets.
class ReceiptPages {
public:
    // `resolution`: of the device the document was laid out for, in dots per inch. The pages keep
    // `device` when given: the device the document was laid out for, which it measures its type on.
    ReceiptPages(std::unique_ptr<QTextDocument> document, QPageLayout pageLayout, QRectF printable,
                 int resolution, std::unique_ptr<QPaintDevice> device = nullptr);
    ReceiptPages(ReceiptPages&&) noexcept;
    ReceiptPages& operator=(ReceiptPages&&) noexcept;
    ~ReceiptPages();

    const QPageLayout& pageLayout() const { return _pageLayout; }
    // The whole page, and its printable part from the page's top-left corner.
    QRectF paperRect() const { return QRectF(_pageLayout.fullRectPixels(_resolution)); }
    const QRectF& printable() const { return _printable; }
    int pageCount() const;
    const QTextDocument& document() const { return *_document; }

    // Paints page `page` (from 0) with the painter's origin at the printable rectangle's top-left and
    // its units the device pixels of the layout; the type is black, as on paper, whatever the theme.
    void paint(QPainter& painter, int page) const;

private:
    // The document's height one page holds.
    double pageHeight() const;

    // Before the document, which uses it until it goes.
    std::unique_ptr<QPaintDevice> _device;
    std::unique_ptr<QTextDocument> _document;
    QPageLayout _pageLayout;
    QRectF _printable;
    int _resolution;
};
