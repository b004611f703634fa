/*
 * Counts the fully visible rows of an item view, and opens and closes a combo box's popup around
 * such a count.
 */
#include "support/open_list.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

int OpenList::visibleRows(const QAbstractItemView* view) {
    int rows = 0;
    const QRect shown = view->viewport()->rect();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        // Row and viewport rectangles share coordinates. In a viewport 100 pixels high, rows of 30
        // give 3: the fourth ends at 119, below 99.
        const QRect at = view->visualRect(view->model()->index(row, 0));
        if (at.top() >= shown.top() && at.bottom() <= shown.bottom())
            ++rows;
    }
    return rows;
}

int OpenList::rowsOnOpening(QComboBox* box) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4);
    QAbstractItemView* list = box->view();
    if (!list->isVisible())
        return 0;
    QTest::qWait(50);
    const int rows = visibleRows(list);
    box->hidePopup();
    return rows;
}
