#pragma once

#include <QFrame>

// The application icon on a rounded tile, at the head of the sign-in and registration pages.
class BrandIconTile : public QFrame {
    Q_OBJECT
public:
    BrandIconTile(int tileSize, int iconSize, int iconRadius, QWidget* parent = nullptr);
};
