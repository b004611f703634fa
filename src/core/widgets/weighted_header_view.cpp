#include "core/widgets/weighted_header_view.h"

#include "core/theme/app_theme.h"
#include "core/widgets/cell_delegate.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
// Rows measured up front, those in view first; the table widens a column for the rows scrolled to.
constexpr int kMeasuredRows = 200;
constexpr int kNaturalMeasuredRows = 1000;
} // namespace

WeightedHeaderView::WeightedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setFixedHeight(height);
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(24);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setResizeContentsPrecision(kMeasuredRows);
    connect(this, &QHeaderView::sectionCountChanged, this, &WeightedHeaderView::remeasure);
}

void WeightedHeaderView::setModel(QAbstractItemModel* model) {
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &WeightedHeaderView::remeasure);
    connect(model, &QAbstractItemModel::layoutChanged, this, &WeightedHeaderView::remeasure);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &WeightedHeaderView::remeasure);
    // Lines changed one at a time (a cart) are measured once their changes are done.
    const auto later = [this] {
        if (_measured.isEmpty())
            return;
        _measured.clear();
        QTimer::singleShot(0, this, &WeightedHeaderView::fitSections);
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::rowsRemoved, this, later);
    connect(model, &QAbstractItemModel::dataChanged, this, later);
    remeasure();
}

void WeightedHeaderView::setColumnWeight(int column, int weight) {
    _weights.insert(column, qMax(1, weight));
    fitSections();
}

void WeightedHeaderView::setFixedColumnWidth(int column, int width) {
    _fixed.insert(column, width);
    fitSections();
}

void WeightedHeaderView::setWholeColumns(const QList<int>& columns) {
    _whole = QSet<int>(columns.cbegin(), columns.cend());
    remeasure();
}

void WeightedHeaderView::setNameColumns(const QList<int>& columns) {
    _names = QSet<int>(columns.cbegin(), columns.cend());
    remeasure();
}

void WeightedHeaderView::setNaturalWidth(bool natural) {
    _natural = natural;
    setResizeContentsPrecision(natural ? kNaturalMeasuredRows : kMeasuredRows);
    remeasure();
}

void WeightedHeaderView::resizeEvent(QResizeEvent* event) {
    QHeaderView::resizeEvent(event);
    fitSections();
}

void WeightedHeaderView::changeEvent(QEvent* event) {
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        remeasure();
}

void WeightedHeaderView::remeasure() {
    _measured.clear();
    fitSections();
}

QFont WeightedHeaderView::titleFont() const {
    // The style sheet's semi-bold header type.
    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    return font;
}

QString WeightedHeaderView::title(int column) const {
    return model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
}

int WeightedHeaderView::oneLineTitleWidth(int column) const {
    const QString text = title(column);
    return text.isEmpty() ? 0
                          : QFontMetrics(titleFont()).horizontalAdvance(text) + 2 * CellDelegate::padding +
                                CellDelegate::roundingSlack;
}

int WeightedHeaderView::titleWidth(int column) const {
    const QString text = title(column);
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(titleFont());
    // The best break between words for two lines, if it is narrower than one line.
    int narrowest = metrics.horizontalAdvance(text);
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1))
        narrowest = qMin(narrowest, qMax(metrics.horizontalAdvance(text.left(at).trimmed()),
                                         metrics.horizontalAdvance(text.mid(at + 1).trimmed())));
    return narrowest + 2 * CellDelegate::padding + CellDelegate::roundingSlack;
}

QStringList WeightedHeaderView::titleLines(int column) const {
    const QString text = title(column);
    const int width = sectionSize(column) - 2 * CellDelegate::padding;
    const QFontMetrics metrics(titleFont());
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    // The first line takes as many words as fit; the second the rest.
    qsizetype split = -1;
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        if (metrics.horizontalAdvance(text.left(at).trimmed()) > width)
            break;
        split = at;
    }
    if (split < 0)
        return {CellDelegate::elide(metrics, text, width)};
    return {text.left(split).trimmed(), CellDelegate::elide(metrics, text.mid(split + 1).trimmed(), width)};
}

void WeightedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    // The style draws the section; its title is laid out here, on two lines when it needs them.
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    const Qt::Alignment alignment = option.textAlignment;
    option.text.clear();
    option.icon = QIcon();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    const QStringList lines = titleLines(logicalIndex);
    const QFont font = titleFont();
    const int lineHeight = QFontMetrics(font).height();
    const QRect area = rect.adjusted(CellDelegate::padding, 0, -CellDelegate::padding, 0);
    const int top = area.top() + (area.height() - lineHeight * int(lines.size())) / 2;
    painter->save();
    painter->setFont(font);
    painter->setPen(AppTheme::current().color(AppTheme::ColorRole::secondary));
    for (int i = 0; i < lines.size(); ++i)
        painter->drawText(QRect(area.left(), top + i * lineHeight, area.width(), lineHeight),
                          Qt::TextSingleLine | Qt::AlignVCenter | (alignment & Qt::AlignHorizontal_Mask),
                          lines.at(i));
    painter->restore();
}

int WeightedHeaderView::contentWidth(int column) {
    const auto known = _measured.constFind(column);
    if (known != _measured.cend())
        return *known;
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    // The header is given the model before its view is: nothing to measure yet, and nothing kept.
    if (!view || view->model() != model())
        return 0;
    const int width = qMax(0, view->sizeHintForColumn(column));
    _measured.insert(column, width);
    return width;
}

void WeightedHeaderView::widenWholeColumn(int column, int width) {
    if (!isWholeColumn(column) || width <= contentWidth(column))
        return;
    _measured.insert(column, width);
    fitSections();
}

void WeightedHeaderView::fitSections() {
    const int sections = count();
    QList<int> shown;
    for (int column = 0; column < sections; ++column)
        if (!isSectionHidden(column))
            shown.append(column);
    if (shown.isEmpty())
        return;

    // Titles stand on one line; when the columns do not fit, those whose two-line title saves most
    // take two lines, one after the other, until they do.
    QSet<int> wrapped;
    const auto titleOf = [&](int column) {
        return wrapped.contains(column) ? titleWidth(column) : oneLineTitleWidth(column);
    };
    // Fixed and whole columns first; the names share the rest.
    QHash<int, int> widths;
    QList<int> sharing;
    int taken = 0;
    const auto measure = [&] {
        widths.clear();
        sharing.clear();
        taken = 0;
        int floors = 0;
        for (const int column : shown) {
            if (_fixed.contains(column) && !_natural)
                widths.insert(column, qMax(_fixed.value(column), titleOf(column)));
            else if (isWholeColumn(column))
                widths.insert(column, qMax(contentWidth(column), titleOf(column)));
            else
                sharing.append(column);
            if (widths.contains(column))
                taken += widths.value(column);
            else
                floors += titleOf(column);
        }
        return taken + floors;
    };
    QList<QPair<int, int>> savings; // (saving, column)
    for (const int column : shown) {
        const int floor = isWholeColumn(column) && !_fixed.contains(column) ? contentWidth(column) : 0;
        const int saving = qMax(floor, oneLineTitleWidth(column)) - qMax(floor, titleWidth(column));
        if (saving > 0)
            savings.append({saving, column});
    }
    std::sort(savings.begin(), savings.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qsizetype next = 0; measure() > viewport()->width() && next < savings.size(); ++next)
        wrapped.insert(savings.at(next).second);
    // Then, while a name or a remark would still be cut, titles take two lines where that gives the
    // most room, so it is a title that wraps rather than the text under it.
    const auto wanted = [&] {
        int want = measure();
        for (const int column : sharing)
            want += qMax(0, contentWidth(column) - titleOf(column));
        return want;
    };
    QList<QPair<int, int>> roomy; // (saving, column)
    for (const int column : shown) {
        if (wrapped.contains(column) || (_fixed.contains(column) && !_natural))
            continue;
        const int saving = qMax(contentWidth(column), oneLineTitleWidth(column)) -
                           qMax(contentWidth(column), titleWidth(column));
        if (saving > 0)
            roomy.append({saving, column});
    }
    std::sort(roomy.begin(), roomy.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (qsizetype next = 0; next < roomy.size() && wanted() > viewport()->width(); ++next)
        wrapped.insert(roomy.at(next).second);
    measure();
    int spare = qMax(0, viewport()->width() - taken);
    if (sharing.isEmpty()) {
        // Only whole columns: what is left widens them, so the rows still span the table.
        QList<int> growing;
        for (const int column : shown)
            if (!_fixed.contains(column) || _natural)
                growing.append(column);
        const int total = [&] {
            int sum = 0;
            for (const int column : growing)
                sum += _natural ? widths.value(column) : _weights.value(column, 1);
            return sum;
        }();
        int given = 0;
        for (int i = 0; i < growing.size() && total > 0; ++i) {
            const int column = growing.at(i);
            const int share = _natural ? widths.value(column) : _weights.value(column, 1);
            const int extra = i == growing.size() - 1 ? spare - given : spare * share / total;
            given += extra;
            widths[column] += extra;
        }
    } else {
        // Shares by weight; a column whose share is narrower than its title takes the title's width
        // and leaves the share to the others, and so does one whose share is wider than its widest
        // cell on one line: a short name column gives its room to a long one beside it rather than
        // have it wrap.
        QList<int> open = sharing;
        QList<int> satisfied;
        bool settled = false;
        while (!settled && !open.isEmpty()) {
            settled = true;
            int weightSum = 0;
            for (const int column : open)
                weightSum += _weights.value(column, 1);
            for (qsizetype i = 0; i < open.size(); ++i) {
                const int column = open.at(i);
                const int share = spare * _weights.value(column, 1) / weightSum;
                const int least = titleOf(column);
                const int most = qMax(least, contentWidth(column));
                if (share < least || share > most) {
                    const int width = share < least ? least : most;
                    widths.insert(column, width);
                    spare = qMax(0, spare - width);
                    if (share > most)
                        satisfied.append(column);
                    open.removeAt(i);
                    settled = false;
                    break;
                }
            }
        }
        // Every name reads whole with room to spare: the room widens them, so the rows span the table.
        if (open.isEmpty())
            open = std::exchange(satisfied, {});
        int weightSum = 0;
        for (const int column : open)
            weightSum += _weights.value(column, 1);
        int given = 0;
        for (qsizetype i = 0; i < open.size(); ++i) {
            const int column = open.at(i);
            const int width =
                i == open.size() - 1 ? spare - given : spare * _weights.value(column, 1) / weightSum;
            given += width;
            widths[column] += width;
        }
    }
    for (const int column : shown)
        resizeSection(column, qMax(minimumSectionSize(), widths.value(column)));
}
