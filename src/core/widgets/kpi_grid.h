#pragma once

#include <QList>
#include <QWidget>

// Figure cards in a grid that follows the width it is given: 1 column below 600 logical pixels,
// 2 below 1000, 4 from 1000; each card 1.8 times as wide as high (2.2 below 400); 12 pixels apart.
class KpiGrid : public QWidget {
    Q_OBJECT
public:
    explicit KpiGrid(QWidget* parent = nullptr);

    // The grid takes ownership of the card.
    void addCard(QWidget* card);
    QList<QWidget*> cards() const { return _cards; }

    static int columnsForWidth(int width);
    static qreal aspectRatioForWidth(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCards();

    static constexpr int spacing = 12;
    QList<QWidget*> _cards;
};
