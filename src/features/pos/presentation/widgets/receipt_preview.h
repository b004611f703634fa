#pragma once

#include "features/pos/presentation/widgets/receipt_pages.h"

#include <QWidget>

#include <optional>

// The receipt as it will come off the printer: each page of its paper a white sheet with the paper's
// proportions and margins, one under the other, painted from the very pages that Print and Save as
// PDF make. A sheet is as wide as the paper at the screen's size, or narrower when the widget is;
// the widget is as tall as its sheets at its width, so it scrolls with what holds it.
class ReceiptPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptPreview(QWidget* parent = nullptr);

    void setPages(ReceiptPages pages);
    const std::optional<ReceiptPages>& pages() const { return _pages; }
    // The paper's width at the screen's size, in the widget's pixels.
    int paperWidth() const;
    // Where page `page` (from 0) stands in the widget, margins included.
    QRect sheetRect(int page) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One sheet's size at the widget's `width`.
    QSize sheetSize(int width) const;

    std::optional<ReceiptPages> _pages;
};
