/*
 * Lays out the search field, the adjust button and the type chips, and passes their input on. The
 * chips write the filter to the state holder, and follow() reads it back to mark the selected one,
 * so the holder stays the source of the selection. The button only runs the callback it was given.
 * Resizing switches the first line between two arrangements at a fixed width.
 */
#include "features/inventory/presentation/widgets/inventory_header.h"

#include "core/widgets/app_icons.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/search_field.h"
#include "features/inventory/presentation/providers/inventory_provider.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace {
const QString kWideHint = QStringLiteral("Search movements by product, SKU, batch, remarks...");
const QString kNarrowHint = QStringLiteral("Search movements or SKU...");
} // namespace

// The line starts left to right with the wide hint, matching the initial value of _oneLine. The
// three must agree, because applyWidth() does nothing while the mode is unchanged.
InventoryHeader::InventoryHeader(InventoryProvider& inventory, std::function<void()> onAdjustStock,
                                 QWidget* parent)
    : QWidget(parent), _inventory(inventory), _line(new QBoxLayout(QBoxLayout::LeftToRight)),
      _search(new SearchField(kWideHint, this)),
      _adjust(new QPushButton(QStringLiteral("Adjust Stock"), this)),
      // The type filter matches the movement's kind exactly: returns and transfers are neither
      // purchases nor sales and show under "All Movements" only, so the chips say just the kind.
      _chips(new ChipRow({{QStringLiteral("All Movements"), QStringLiteral("all")},
                          {QStringLiteral("Adjustments"), QStringLiteral("adjustment")},
                          {QStringLiteral("Purchases"), QStringLiteral("purchase")},
                          {QStringLiteral("Sales"), QStringLiteral("sale")}},
                         this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    _line->setSpacing(12);
    // The stretch of 1 gives the search field the spare width and leaves the button at its own
    // size.
    _line->addWidget(_search, 1);
    _line->addWidget(_adjust);
    column->addLayout(_line);
    column->addWidget(_chips);

    _search->setObjectName(QStringLiteral("inventory_search"));
    // The field shows the search the list is filtered by, so no filter is ever invisible.
    _search->bind(inventory, SearchField::OnShow::showHolderQuery);
    _adjust->setObjectName(QStringLiteral("inventory_adjust"));
    _adjust->setIcon(AppIcons::icon(QStringLiteral("tune"), Qt::white, 18));
    // Calling an empty std::function throws, so a header built without a callback has a button
    // that does nothing.
    connect(_adjust, &QPushButton::clicked, this, [onAdjustStock = std::move(onAdjustStock)] {
        if (onAdjustStock)
            onAdjustStock();
    });
    connect(_chips, &ChipRow::chipPressed, this,
            [this](const QString& value) { _inventory.setTypeFilter(value); });
    setFocusProxy(_search);
    // Marks the holder's current filter at once, before any change is signalled.
    follow();
}

void InventoryHeader::follow() {
    _chips->setSelectedValue(_inventory.typeFilter());
}

void InventoryHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

// At 650 pixels the search and the button share a line; at 649 they stack.
void InventoryHeader::applyWidth(int width) {
    const bool oneLine = width >= oneLineWidth;
    // Most resizes stay on one side of the limit and end here, without disturbing the layout
    // again.
    if (oneLine == _oneLine)
        return;
    _oneLine = oneLine;
    // Turning the existing layout keeps its order, so the search field ends up above the button.
    _line->setDirection(oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _search->setPlaceholderText(oneLine ? kWideHint : kNarrowHint);
}
