#pragma once

class QAbstractItemView;
class QComboBox;

// What an opened drop-down shows.
class OpenList {
public:
    // The entries a reader sees whole in an open list, without scrolling.
    static int visibleRows(const QAbstractItemView* view);
    // Opens `box` from the keyboard (F4) and answers its visible rows; the list is closed again.
    static int rowsOnOpening(QComboBox* box);
};
