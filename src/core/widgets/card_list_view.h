#pragma once

#include "core/widgets/row_action.h"

#include <QListView>
#include <QSet>

class CardDelegate;
class CurrentRowKeeper;
struct CardLayout;

// The narrow layout of a list screen and the tile grids: a QListView of cards painted by
// CardDelegate on a table model (the same model as the wide DataTable), no widget per row. Cards can
// expand (the expanded rows are kept as a set of ids, so a reload keeps them); the current row is
// kept by id across a reload. Enter or a double click emits rowActivated; a click on an expandable
// card or Space toggles it. A click on a card's action emits actionTriggered and nothing else (the
// view's own `clicked` comes for it too: a screen that opens a card on a click follows cardClicked).
class CardListView : public QListView {
    Q_OBJECT
public:
    explicit CardListView(const CardLayout& layout, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    CardDelegate* cardDelegate() const { return _delegate; }
    // Paints the cards with `delegate` (a CardDelegate made for this view) instead; the view owns it.
    void setCardDelegate(CardDelegate* delegate);
    // The actions drawn at the foot of every card; the current card's take Tab after the view
    // (RowActionButtons).
    void setActions(QList<RowAction> actions);

    void setExpandable(bool expandable) { _expandable = expandable; }
    bool isExpandable() const { return _expandable; }
    bool isExpanded(const QString& id) const { return _expanded.contains(id); }
    void setExpanded(const QString& id, bool expanded);
    void collapseAll();

    // Tiles in a grid instead of cards: as many columns as tiles at most `maxTileWidth` wide fill,
    // each `aspectRatio` times as wide as high, `spacing` pixels apart.
    void setTileGrid(int maxTileWidth, qreal aspectRatio, int spacing = 12);
    bool isTileMode() const { return _maxTileWidth > 0; }
    // The size of one tile at the current width.
    QSize tileSize() const;
    // The number of tile columns at a viewport width.
    int tileColumnsFor(int width) const;

    QString currentId() const;
    bool setCurrentId(const QString& id);

signals:
    void rowActivated(const QString& id);
    void actionTriggered(const QString& key, const QString& rowId);
    // A click on a card outside its actions.
    void cardClicked(const QString& rowId);
    void expandedChanged(const QString& id, bool expanded);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitTiles();
    void toggle(const QModelIndex& index);

    CardDelegate* _delegate;
    CurrentRowKeeper* _keeper;
    QSet<QString> _expanded;
    bool _expandable = false;
    int _maxTileWidth = 0;
    qreal _aspectRatio = 1;
    int _tileSpacing = 12;
};
