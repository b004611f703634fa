#pragma once

#include "core/widgets/self_arranging_widget.h"

// The dashboard's figure tiles in a grid that follows the width of the page: 1 column below 650
// logical pixels, 2 below 1050, 4 from 1050; each tile 1.8 times as wide as high (2.2 when the page
// is narrower than 400); 12 pixels between tiles both ways.
class DashboardTileGrid : public SelfArrangingWidget {
    Q_OBJECT
public:
    explicit DashboardTileGrid(QWidget* parent = nullptr);

    // The grid takes ownership of the tile.
    void addTile(QWidget* tile);
    QList<QWidget*> tiles() const { return arranged(); }

    // The columns and the width-to-height ratio are decided by the width of the page, which the page
    // passes in; the grid itself may be narrower (margins).
    void setPageWidth(int pageWidth);
    int columns() const { return columnsForWidth(_pageWidth); }
    static int columnsForWidth(int pageWidth);
    static qreal aspectRatioForWidth(int pageWidth);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void place() override;

private:
    int tileWidth(int width) const;

    static constexpr int spacing = 12;
    int _pageWidth = 0;
};
