#pragma once

#include "core/widgets/self_arranging_widget.h"

#include <QPointer>

// Figure cards in a grid whose columns follow a width: by default the grid's own, or that of another
// widget (the window) when a screen's rule names the window's width. The policy decides the columns,
// the gap and the card height:
// - dashboard (the default): 1 column below 600 logical pixels, 2 below 1000, 4 from 1000; each card
//   1.8 times as wide as high (2.2 below 400); 12 pixels apart;
// - compact: the dashboard's columns and gaps, each card as high as the tallest card asks;
// - threeInARow: the cards stacked 8 pixels apart below 700, three side by side 12 apart from 700;
//   each card as high as the tallest card asks.
// The grid's least height is the height its cards take at its width.
class KpiGrid : public SelfArrangingWidget {
    Q_OBJECT
public:
    struct Step {
        // The step applies from this width on, up to the next step's.
        int fromWidth;
        int columns;
        int spacing;
        // Card width over height when the policy fixes the aspect; 0 keeps the dashboard's rule.
        qreal aspectRatio;
    };
    struct Policy {
        // Widest last; the first starts at 0.
        QList<Step> steps;
        // True: the height follows the width by aspectRatioForWidth; false: the cards' own height.
        bool fixedAspect;
    };
    static Policy dashboard();
    static Policy threeInARow();
    // The dashboard's columns with each card as high as its content asks, for a list screen whose
    // figures stand above the list: aspect-sized cards would push the list out of a narrow window.
    static Policy compact();

    explicit KpiGrid(QWidget* parent = nullptr);
    explicit KpiGrid(const Policy& policy, QWidget* parent = nullptr);

    // The grid takes ownership of the card.
    void addCard(QWidget* card);
    QList<QWidget*> cards() const { return arranged(); }

    // The columns follow `source`'s width instead of the grid's own, and change when it is resized.
    void setWidthSource(QWidget* source);

    // The step in force at `width` (the width the columns follow).
    static Step stepFor(const Policy& policy, int width);
    Step stepForWidth(int width) const;
    // The dashboard rule.
    static int columnsForWidth(int width);
    static qreal aspectRatioForWidth(int width);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void place() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ruleWidth(int ownWidth) const;
    int cardHeight(int width, const Step& step) const;

    Policy _policy;
    QPointer<QWidget> _widthSource;
};
