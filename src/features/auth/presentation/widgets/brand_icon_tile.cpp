/*
 * Centres the application icon in a fixed square card.
 */
#include "features/auth/presentation/widgets/brand_icon_tile.h"

#include "core/widgets/app_assets.h"

#include <QVBoxLayout>

BrandIconTile::BrandIconTile(int tileSize, int iconSize, int iconRadius, QWidget* parent) : QFrame(parent) {
    setProperty("card", true);
    setFixedSize(tileSize, tileSize);
    auto* layout = new QVBoxLayout(this);
    // Half the leftover goes to each side: a tile of 96 with an icon of 64 gives 16.
    const int inset = (tileSize - iconSize) / 2;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->addWidget(AppAssets::iconImage(iconRadius, iconSize, iconSize, this), 0, Qt::AlignCenter);
}
