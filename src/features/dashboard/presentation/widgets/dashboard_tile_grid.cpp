/*
 * Places tiles in equal cells whose count per line and shape follow the page width, while their
 * size follows the grid's own width. heightForWidth and place do the same sums, so a change to one
 * must be made in the other or tiles will not fit the height asked for.
 */
#include "features/dashboard/presentation/widgets/dashboard_tile_grid.h"

#include <cmath>

DashboardTileGrid::DashboardTileGrid(QWidget* parent) : SelfArrangingWidget(parent) {}

void DashboardTileGrid::addTile(QWidget* tile) {
    adopt(tile);
    place();
}

void DashboardTileGrid::setPageWidth(int pageWidth) {
    if (pageWidth == _pageWidth)
        return;
    _pageWidth = pageWidth;
    updateGeometry();
    place();
}

int DashboardTileGrid::columnsForWidth(int pageWidth) {
    if (pageWidth < 650)
        return 1;
    if (pageWidth < 1050)
        return 2;
    return 4;
}

qreal DashboardTileGrid::aspectRatioForWidth(int pageWidth) {
    return pageWidth < 400 ? 2.2 : 1.8;
}

int DashboardTileGrid::tileWidth(int width) const {
    const int cols = columns();
    // Only the gaps between columns are taken off: 1000 wide with 4 columns gives (1000 - 36) / 4
    // = 241. A width smaller than the gaps gives 0.
    return std::max(0, (width - spacing * (cols - 1)) / cols);
}

int DashboardTileGrid::heightForWidth(int width) const {
    if (arranged().isEmpty())
        return 0;
    const int cols = columns();
    // Rounds up, so 5 tiles in 4 columns take (5 + 3) / 4 = 2 rows.
    const int rows = (static_cast<int>(arranged().size()) + cols - 1) / cols;
    const int tileHeight = static_cast<int>(std::lround(tileWidth(width) / aspectRatioForWidth(_pageWidth)));
    return rows * tileHeight + (rows - 1) * spacing;
}

QSize DashboardTileGrid::sizeHint() const {
    const int width = std::max(_pageWidth, 320);
    return {width, heightForWidth(width)};
}

QSize DashboardTileGrid::minimumSizeHint() const {
    return {0, heightForWidth(width())};
}

void DashboardTileGrid::place() {
    const int cols = columns();
    const int w = tileWidth(width());
    const int h = static_cast<int>(std::lround(w / aspectRatioForWidth(_pageWidth)));
    for (int i = 0; i < arranged().size(); ++i) {
        const int row = i / cols;
        const int col = i % cols;
        arranged()[i]->setGeometry(col * (w + spacing), row * (h + spacing), w, h);
    }
}
