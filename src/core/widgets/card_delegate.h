#pragma once

#include "core/widgets/row_action.h"

#include <QStyledItemDelegate>

#include <functional>

class AppTheme;
class CardListView;

// Which columns of a table model give the parts of a card (-1: none). `lines` show as
// "Column title: value" under the subtitle (the value alone for a column without a title; a line
// whose value is empty is left out); `details` only while the card is expanded.
struct CardLayout {
    int title = 0;
    int subtitle = -1;
    int trailing = -1; // right of the title, in the cell's tone (an amount, a stock figure)
    int badge = -1;    // a status pill right of the subtitle
    int leading = -1;  // a round badge left of the text: the cell's text is an icon name, its tone the tint
    // The leading cell's text is shown as it is (an initial, "kg"), not as an icon.
    bool leadingIsText = false;
    // A rounded square instead of a circle.
    bool leadingSquare = false;
    QList<int> lines;
    QList<int> details;
    // Lines whose value wraps onto further lines at the card's width (a reason, a note); the others are
    // cut with an ellipsis. A value stands on at most CardDelegate::mostLines; a cut one reads whole in its
    // tooltip.
    QList<int> wrapped;
    // A retired (deactivated) row: its title struck through on a greyed panel; none unless set.
    std::function<bool(const QModelIndex& index)> retired;
};

// Paints a model row as a card of a CardListView (a rounded panel: title and trailing figure, subtitle
// and badge, lines, the details when expanded, and a foot with the expand chevron and the row
// actions), or as a grid tile in the view's tile mode (title on two lines, subtitle, badge, trailing
// figure at the foot). Colours come from the theme; text is plain.
class CardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int padding = 16;
    static constexpr int lineHeight = 20;
    static constexpr int mostLines = 6;

    // The lines `text` stands on at `width` in `font`: those it was written on (a reason typed on two),
    // blank ones left out, each wrapped when `wrap` is set and cut with an ellipsis otherwise; at most
    // mostLines, the last ending in an ellipsis when more follow. `cut` tells whether any of it is left out.
    static QStringList wrapLines(const QString& text, const QFont& font, int width, bool wrap, bool* cut);

    CardDelegate(CardLayout layout, CardListView* view);

    void setActions(QList<RowAction> actions);
    // Which actions a card shows (all unless set); hidden ones leave no gap.
    void setShownIf(std::function<bool(const QModelIndex& index, const QString& key)> shown);
    // The actions the card of `index` shows (all for an invalid index).
    QList<RowAction> actionsOf(const QModelIndex& index) const;
    const CardLayout& layout() const { return _layout; }
    // The lines the card of `index` shows: those whose value is not empty.
    QList<int> shownLines(const QModelIndex& index) const;
    // The lines `column`'s value is drawn on in the card of `index` at `rect`, as drawn (wrapped or cut);
    // empty when the card shows no line of that column.
    QStringList valueLines(const QRect& rect, const QModelIndex& index, int column) const;
    // Where the card of `index` at `rect` paints its body (a subclass's own rows under the lines).
    QRect bodyRect(const QRect& rect, const QModelIndex& index) const;

    // Where the foot's actions are drawn for the card of `index` at `rect` (empty in tile mode).
    QList<QRect> actionRects(const QRect& rect, const QModelIndex& index = {}) const;
    // Where the card of `index` at `rect` draws its words, badges and actions: what a message laid
    // over the list leaves in view (the whole tile in tile mode).
    QList<QRect> inkRects(const QRect& rect, const QModelIndex& index) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

signals:
    void actionTriggered(const QString& key, const QString& rowId);
    // A click on a card anywhere but on its actions.
    void cardClicked(const QString& rowId);

protected:
    // What a subclass paints under the lines and the details (chips, an expanded card's own rows):
    // its height at the text's `width`, and the painting into `rect`. None by default.
    virtual int bodyHeight(const QModelIndex& index, int width) const;
    virtual void paintBody(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    // What the body painted into `rect` says in its tooltip at `pos` (a text it cut, whole); none by default.
    virtual QString bodyToolTip(const QModelIndex& index, const QRect& rect, const QPoint& pos) const;
    // Whether expanding the card shows more (then the foot draws the chevron).
    virtual bool hasDetails(const QModelIndex& index) const;
    CardListView* view() const { return _view; }

private:
    struct Geometry;
    // Where each part of the card of `index` at `rect` stands, measured in `theme`'s fonts.
    Geometry geometry(const QRect& rect, const QModelIndex& index, const AppTheme& theme) const;
    bool hasFoot() const;
    // The width of a card in the view, at least enough for its text to take one pixel.
    int cardWidth() const;
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintTile(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    CardLayout _layout;
    CardListView* _view;
    QList<RowAction> _actions;
    std::function<bool(const QModelIndex&, const QString&)> _shown;
};
