#pragma once

#include "core/widgets/cell_delegate.h"

// Paints a cell as a status badge: its display text in a rounded pill tinted with the cell's tone
// (StateRole), in the model's horizontal alignment.
class BadgeDelegate : public CellDelegate {
    Q_OBJECT
public:
    explicit BadgeDelegate(QObject* parent = nullptr);

    // Draws one badge with its left (or right, or centre) edge in `area` as `alignment` says.
    static void paintBadge(QPainter* painter, const QRect& area, Qt::Alignment alignment, const QString& text,
                           const QColor& color, const QFont& font);

    // The pill's room around its text.
    static constexpr int pillPadding = 20;

    QStringList textLines(const QString& text, const QFont& font, int width, bool* cut) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
