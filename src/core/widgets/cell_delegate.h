#pragma once

#include <QFontMetrics>
#include <QStyledItemDelegate>

// The default cell painter of a DataTable: the display text in the model's alignment, wrapped onto
// at most two lines and cut with an ellipsis after that, coloured by the cell's tone (StateRole,
// from the theme). Text is always plain; a cut cell shows its whole text as its tooltip. Delegates
// take the application's theme (AppTheme::current()): a view styled with a transparent background
// carries no brightness in its palette.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellDelegate(QObject* parent = nullptr);

    // The lines `text` takes in `width` pixels: at most two, the second cut with an ellipsis (then
    // `cut` is set).
    static QStringList fitLines(const QString& text, const QFont& font, int width, bool* cut = nullptr);
    // `text` whole when its advance fits `width`, else cut with an ellipsis. (QFontMetrics::elidedText
    // alone cuts text that fits when the font has letter spacing.)
    static QString elide(const QFontMetrics& metrics, const QString& text, int width);
    // One line of `text` in `rect`, centred vertically and cut with an ellipsis when it does not fit.
    static void paintLine(QPainter* painter, const QRect& rect, const QFont& font, const QColor& color,
                          const QString& text, Qt::Alignment alignment = Qt::AlignLeft);
    // The model's alignment of the cell (left and centred vertically when it gives none).
    static Qt::Alignment alignmentOf(const QModelIndex& index);
    // Shows `text` as the tip of the cell at `rect`, as plain text on the lines it was written on (stored
    // text is never read as markup); hides the tip when the text is empty.
    static void showPlainTip(const QHelpEvent* event, QAbstractItemView* view, const QRect& rect,
                             const QString& text);
    // Horizontal padding inside a cell.
    static constexpr int padding = 12;
    // Kept beside a text's measured advance: its pixels are rounded when it is drawn.
    static constexpr int roundingSlack = 4;

    // The lines a cell's text is painted in, and whether they cut it (then its tooltip shows it
    // whole): fitLines unless a delegate lays its text out otherwise.
    virtual QStringList textLines(const QString& text, const QFont& font, int width, bool* cut) const;

    // The font the cell's text is painted in (bold, fixed pitch), for measuring it.
    QFont cellFont(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Whether the cell's text, laid out at the width its column gives it, is cut or wraps.
    virtual bool cutsOrWraps(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // As wide as the text on one line in the cell's font, with the padding; a row high.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    // Draws the row's background (hover, current row) as the style sheet gives it, without text.
    static void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index);
};
