/*
 * Shows table rows as cards in a list, or as a grid of tiles once setTileGrid is called, with a
 * delegate doing the painting and a keeper looking after the current row. Signals from the
 * delegate are passed on as the view's own, while an activated index is first turned into its row
 * id. Expansion is held here as a set of ids, and every change to it goes through setExpanded. New
 * actions, a new delegate and expansion schedule a delayed layout, so several changes in a row can
 * share one pass.
 */
#include "core/widgets/card_list_view.h"

#include "core/models/table_model_base.h"
#include "core/widgets/card_delegate.h"
#include "core/widgets/current_row_keeper.h"
#include "core/widgets/row_action_buttons.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

CardListView::CardListView(const CardLayout& layout, QWidget* parent)
    : QListView(parent), _delegate(new CardDelegate(layout, this)), _keeper(new CurrentRowKeeper(this)) {
    setItemDelegate(_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setResizeMode(QListView::Adjust);
    setSpacing(6);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFrameShape(QFrame::NoFrame);
    connect(_delegate, &CardDelegate::actionTriggered, this, &CardListView::actionTriggered);
    connect(_delegate, &CardDelegate::cardClicked, this, &CardListView::cardClicked);
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit rowActivated(index.data(TableModelBase::IdRole).toString());
    });
    // The callbacks read _delegate when they are called, not when they are made, so they follow a
    // later setCardDelegate without being set up again.
    new RowActionButtons(
        this, 0, [this](const QModelIndex& index) { return _delegate->actionsOf(index); },
        [this](const QRect& card, const QModelIndex& index) { return _delegate->actionRects(card, index); },
        [this](const QString& key, const QModelIndex& index) {
            emit actionTriggered(key, index.data(TableModelBase::IdRole).toString());
        });
}

void CardListView::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    // Has to follow the base call: attach() reads the model from the view, and its reset handlers
    // must be connected after the view's.
    _keeper->attach();
}

void CardListView::setCardDelegate(CardDelegate* delegate) {
    // The actions are taken over while the old delegate is still in _delegate. `delegate` must not
    // be the current one, which is deleted below.
    delegate->setActions(_delegate->actionsOf({}));
    setItemDelegate(delegate);
    // Deleted through the event loop, because a signal of the old delegate may still be running
    // further up the stack.
    _delegate->deleteLater();
    _delegate = delegate;
    connect(_delegate, &CardDelegate::actionTriggered, this, &CardListView::actionTriggered);
    connect(_delegate, &CardDelegate::cardClicked, this, &CardListView::cardClicked);
    scheduleDelayedItemsLayout();
}

void CardListView::setActions(QList<RowAction> actions) {
    _delegate->setActions(std::move(actions));
    scheduleDelayedItemsLayout();
}

void CardListView::setExpanded(const QString& id, bool expanded) {
    // A call that changes nothing ends here, so expandedChanged reports real changes only.
    // Collapsing an id that is not in the set compares false with false and returns.
    if (id.isEmpty() || _expanded.contains(id) == expanded)
        return;
    if (expanded)
        _expanded.insert(id);
    else
        _expanded.remove(id);
    scheduleDelayedItemsLayout();
    viewport()->update();
    emit expandedChanged(id, expanded);
}

void CardListView::collapseAll() {
    // Iterates over a copy, since setExpanded removes from _expanded during the loop.
    const QSet<QString> ids = _expanded;
    for (const QString& id : ids)
        setExpanded(id, false);
}

void CardListView::toggle(const QModelIndex& index) {
    // _expandable limits only the user's toggling; setExpanded called from code works without it.
    if (!_expandable || !index.isValid())
        return;
    const QString id = index.data(TableModelBase::IdRole).toString();
    setExpanded(id, !isExpanded(id));
}

void CardListView::setTileGrid(int maxTileWidth, qreal aspectRatio, int spacing) {
    _maxTileWidth = maxTileWidth;
    // tileSize divides by the ratio, so zero or a negative value becomes 1, a square tile.
    _aspectRatio = aspectRatio > 0 ? aspectRatio : 1;
    _tileSpacing = spacing;
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    // Set after IconMode, whose default would let the user drag the tiles about.
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // The gap is already part of the grid cell that fitTiles sets.
    setSpacing(0);
    fitTiles();
}

int CardListView::tileColumnsFor(int width) const {
    if (_maxTileWidth <= 0)
        return 1;
    // Rounding up makes tiles shrink below the maximum rather than grow past it. With a maximum of
    // 200, a gap of 12 and a width of 1000, 1000 / 212 is 4.7, so there are 5 columns.
    return qMax(1, static_cast<int>(std::ceil(double(width) / double(_maxTileWidth + _tileSpacing))));
}

QSize CardListView::tileSize() const {
    // The width the view wraps its tiles in: without a scroll bar shown it keeps room for one, so tiles
    // sized to the whole width wrap one too early and the last row runs below the view unseen.
    int width = viewport()->width();
    if (!verticalScrollBar()->isVisible())
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int columns = tileColumnsFor(width);
    // Continuing with 5 columns in 1000 pixels: 1000 / 5 - 12 gives a tile 188 wide, and at a
    // ratio of 1.5 it is 125 high. The division rounds down, so a row of cells does not exceed the
    // width unless the minimum of one pixel applies.
    const int tileWidth = qMax(1, width / columns - _tileSpacing);
    return {tileWidth, qMax(1, qRound(tileWidth / _aspectRatio))};
}

void CardListView::fitTiles() {
    if (!isTileMode())
        return;
    const QSize tile = tileSize();
    setGridSize(tile + QSize(_tileSpacing, _tileSpacing));
}

void CardListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    fitTiles();
}

void CardListView::keyPressEvent(QKeyEvent* event) {
    // Space is used up here even without a current card, as toggle ignores an invalid index. With
    // a modifier, or when cards cannot expand, it goes to the list view's own handling.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && _expandable) {
        toggle(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void CardListView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    // The current row may have been set while the view was hidden and had another size, so it is
    // brought into sight again.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

QString CardListView::currentId() const {
    return _keeper->currentId();
}

bool CardListView::setCurrentId(const QString& id) {
    return _keeper->setCurrentId(id);
}
