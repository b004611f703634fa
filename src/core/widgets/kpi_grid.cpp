#include "core/widgets/kpi_grid.h"

#include <QtMath>

KpiGrid::KpiGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void KpiGrid::addCard(QWidget* card) {
    card->setParent(this);
    _cards.append(card);
    card->show();
    placeCards();
    updateGeometry();
}

int KpiGrid::columnsForWidth(int width) {
    if (width < 600)
        return 1;
    if (width < 1000)
        return 2;
    return 4;
}

qreal KpiGrid::aspectRatioForWidth(int width) {
    return width < 400 ? 2.2 : 1.8;
}

int KpiGrid::heightForWidth(int width) const {
    if (_cards.isEmpty())
        return 0;
    const int columns = columnsForWidth(width);
    const int rows = (int(_cards.size()) + columns - 1) / columns;
    const qreal cardWidth = qreal(width - spacing * (columns - 1)) / columns;
    const int cardHeight = qRound(cardWidth / aspectRatioForWidth(width));
    return rows * cardHeight + (rows - 1) * spacing;
}

QSize KpiGrid::sizeHint() const {
    return {1000, heightForWidth(1000)};
}

void KpiGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCards();
}

void KpiGrid::placeCards() {
    const int columns = columnsForWidth(width());
    const qreal cardWidth = qreal(width() - spacing * (columns - 1)) / columns;
    const int cardHeight = qRound(cardWidth / aspectRatioForWidth(width()));
    for (int i = 0; i < _cards.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const int left = qRound(column * (cardWidth + spacing));
        const int right = qRound(column * (cardWidth + spacing) + cardWidth);
        _cards.at(i)->setGeometry(left, row * (cardHeight + spacing), right - left, cardHeight);
    }
}
