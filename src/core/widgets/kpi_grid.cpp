/*
 * Lays out cards in equal columns by a list of width steps. A step is looked up from the rule
 * width, which is the width source's when one is set and the grid's own otherwise, while card
 * sizes come from the grid's own width. heightForWidth() and place() share that lookup and
 * cardHeight(), so the height reported to layouts matches the geometry set.
 */
#include "core/widgets/kpi_grid.h"

#include <QEvent>
#include <QtMath>

#include <algorithm>

KpiGrid::Policy KpiGrid::dashboard() {
    return Policy{{{0, 1, 12, 0}, {600, 2, 12, 0}, {1000, 4, 12, 0}}, true};
}

KpiGrid::Policy KpiGrid::compact() {
    // Takes over the dashboard's steps, so a changed breakpoint there applies here too.
    return Policy{dashboard().steps, false};
}

KpiGrid::Policy KpiGrid::threeInARow() {
    return Policy{{{0, 1, 8, 0}, {700, 3, 12, 0}}, false};
}

KpiGrid::KpiGrid(QWidget* parent) : KpiGrid(dashboard(), parent) {}

KpiGrid::KpiGrid(const Policy& policy, QWidget* parent) : SelfArrangingWidget(parent), _policy(policy) {}

void KpiGrid::addCard(QWidget* card) {
    adopt(card);
    // A child added to a parent that is already visible stays hidden until shown.
    card->show();
    place();
}

void KpiGrid::setWidthSource(QWidget* source) {
    if (_widthSource)
        _widthSource->removeEventFilter(this);
    _widthSource = source;
    if (source)
        source->installEventFilter(this);
    place();
    updateGeometry();
}

// The last step that fits wins, which is why the steps must ascend: at 700 the dashboard passes 0
// and 600 but not 1000, giving 2 columns. An empty list falls back to one column, 12 apart.
KpiGrid::Step KpiGrid::stepFor(const Policy& policy, int width) {
    Step chosen = policy.steps.value(0, Step{0, 1, 12, 0});
    for (const Step& step : policy.steps)
        if (width >= step.fromWidth)
            chosen = step;
    return chosen;
}

KpiGrid::Step KpiGrid::stepForWidth(int width) const {
    return stepFor(_policy, width);
}

int KpiGrid::columnsForWidth(int width) {
    return stepFor(dashboard(), width).columns;
}

qreal KpiGrid::aspectRatioForWidth(int width) {
    return width < 400 ? 2.2 : 1.8;
}

// The QPointer turns null when the source is destroyed, and the grid then follows its own width
// again.
int KpiGrid::ruleWidth(int ownWidth) const {
    return _widthSource ? _widthSource->width() : ownWidth;
}

int KpiGrid::cardHeight(int width, const Step& step) const {
    // Only the gaps between columns are taken off: 1000 wide with 4 columns is (1000 - 36) / 4 =
    // 241, and at ratio 1.8 the card is 134 high.
    const qreal cardWidth = qreal(width - step.spacing * (step.columns - 1)) / step.columns;
    if (_policy.fixedAspect)
        return qRound(cardWidth /
                      (step.aspectRatio > 0 ? step.aspectRatio : aspectRatioForWidth(ruleWidth(width))));
    int tallest = 0;
    for (const QWidget* card : arranged())
        tallest = std::max(tallest, card->hasHeightForWidth() ? card->heightForWidth(qRound(cardWidth))
                                                              : card->sizeHint().height());
    return tallest;
}

int KpiGrid::heightForWidth(int width) const {
    // Without this, zero rows would give a height of minus one gap.
    if (arranged().isEmpty())
        return 0;
    const Step step = stepForWidth(ruleWidth(width));
    // Rounds up, so 5 cards in 4 columns take (5 + 3) / 4 = 2 rows.
    const int rows = (int(arranged().size()) + step.columns - 1) / step.columns;
    return rows * cardHeight(width, step) + (rows - 1) * step.spacing;
}

QSize KpiGrid::sizeHint() const {
    return {1000, heightForWidth(1000)};
}

bool KpiGrid::eventFilter(QObject* watched, QEvent* event) {
    // The source can change width while the grid keeps its size, so the grid's own resizing is not
    // enough to trigger this.
    if (watched == _widthSource && event->type() == QEvent::Resize) {
        place();
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void KpiGrid::place() {
    // Never squeezed below the height its cards take at this width (stacked cards on a short
    // window): what stands around it gives way, or scrolls.
    setMinimumHeight(heightForWidth(width()));
    const Step step = stepForWidth(ruleWidth(width()));
    const qreal cardWidth = qreal(width() - step.spacing * (step.columns - 1)) / step.columns;
    const int height = cardHeight(width(), step);
    for (int i = 0; i < arranged().size(); ++i) {
        const int row = i / step.columns;
        const int column = i % step.columns;
        // Rounds both edges instead of the width, so fractions don't add up: at 1001 wide with 4
        // columns the cards are 241.25, the second spans 253 to 495, and the last ends exactly at
        // 1001.
        const int left = qRound(column * (cardWidth + step.spacing));
        const int right = qRound(column * (cardWidth + step.spacing) + cardWidth);
        arranged().at(i)->setGeometry(left, row * (height + step.spacing), right - left, height);
    }
}
