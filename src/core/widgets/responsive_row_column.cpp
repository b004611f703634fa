/*
 * Holds a fixed list of child widgets in one box layout and flips that layout between a row and a
 * column. Construction, resizes and shows all end in arrange(), which asks whether the window is
 * phone-sized and touches the layout only when the answer has changed.
 */
#include "core/widgets/responsive_row_column.h"

#include "core/widgets/responsive_breakpoints.h"

#include <QBoxLayout>

ResponsiveRowColumn::ResponsiveRowColumn(const QList<QWidget*>& children, const QList<int>& flexes,
                                         int spacing, QWidget* parent)
    : QWidget(parent), _children(children), _flexes(flexes),
      _layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(spacing);
    for (QWidget* child : _children) {
        // Saved before the first arrange(), because the row form overwrites the horizontal policy
        // and the stacked form has to put the child's own one back.
        _policies.append(child->sizePolicy());
        _layout->addWidget(child);
    }
    arrange();
}

int ResponsiveRowColumn::flexAt(int index) const {
    return index < _flexes.size() ? _flexes.at(index) : 1;
}

void ResponsiveRowColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void ResponsiveRowColumn::showEvent(QShowEvent* event) {
    arrange();
    QWidget::showEvent(event);
}

void ResponsiveRowColumn::arrange() {
    const bool stacked = ResponsiveBreakpoints::isPhone(this);
    // _stacked starts out false, so without _arranged the first pass on a wide window would return
    // here with no stretches or policies set.
    if (_arranged && stacked == _stacked)
        return;
    _arranged = true;
    _stacked = stacked;
    _layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    for (int i = 0; i < _children.size(); ++i) {
        QWidget* child = _children.at(i);
        if (stacked) {
            // Stacked: each child as tall as it wants and as wide as the column.
            child->setSizePolicy(_policies.at(i));
            _layout->setStretch(i, 0);
            _layout->setAlignment(child, Qt::Alignment());
        } else {
            // In a row the flex factors alone share the width, whatever each child would like.
            QSizePolicy policy = _policies.at(i);
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            child->setSizePolicy(policy);
            // With flexes {2, 1} and spacing 12, a row 312 wide shares out 300 as 200 and 100.
            _layout->setStretch(i, flexAt(i));
            _layout->setAlignment(child, Qt::AlignTop);
        }
    }
}
