#include "core/widgets/wrap_row.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
// A box that always asks for the same size.
class Box : public QWidget {
public:
    explicit Box(QSize size) : _size(size) {}
    QSize sizeHint() const override { return _size; }

private:
    QSize _size;
};

struct Case {
    int horizontal;
    int vertical;
    int width;
    // Expected top-left corners of the three 100 x 30 boxes.
    QList<QPoint> positions;
    int height;
};
} // namespace

TEST(WrapRowTest, WidgetsWrapWhenTheWidthRunsOutWithTheGapsGiven) {
    const QList<Case> cases = {
        // All three fit: 3 x 100 + 2 gaps.
        {12, 12, 324, {{0, 0}, {112, 0}, {224, 0}}, 30},
        // One pixel short: the third starts a line of its own under the vertical gap.
        {12, 12, 323, {{0, 0}, {112, 0}, {0, 42}}, 72},
        {6, 4, 206, {{0, 0}, {106, 0}, {0, 34}}, 64},
        // Narrower than one box: one per line.
        {8, 2, 90, {{0, 0}, {0, 32}, {0, 64}}, 94},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* row = new WrapRow(c.horizontal, c.vertical, &window);
        QList<QWidget*> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes.append(new Box(QSize(100, 30)));
            row->addWidget(boxes.last());
        }
        EXPECT_EQ(row->heightForWidth(c.width), c.height) << "width " << c.width;
        row->setGeometry(0, 0, c.width, row->heightForWidth(c.width));
        window.show();
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(boxes[i]->pos(), c.positions[i]) << "width " << c.width << " box " << i;
        // A box wider than the row is cut to the row's width rather than overflowing.
        EXPECT_LE(boxes[0]->width(), std::max(c.width, 1));
    }
}

TEST(WrapRowTest, TheDefaultGapIsTwelveAndTheHintIsOneLine) {
    WrapRow row;
    EXPECT_EQ(row.horizontalSpacing(), 12);
    EXPECT_EQ(row.verticalSpacing(), 12);
    row.addWidget(new Box(QSize(50, 20)));
    row.addWidget(new Box(QSize(70, 25)));
    EXPECT_EQ(row.sizeHint(), QSize(132, 25));
}

// A label that gets a longer text takes the width it now needs, and the next widget moves along.
TEST(WrapRowTest, ALabelsNewTextIsPlacedAgain) {
    QWidget window;
    auto* row = new WrapRow(10, 4, &window);
    auto* caption = new QLabel(QStringLiteral("Total: 1"));
    auto* figures = new QLabel(QStringLiteral("Taxable"));
    row->addWidget(caption);
    row->addWidget(figures);
    row->setGeometry(0, 0, 600, 40);
    window.show();
    QApplication::processEvents();
    caption->setText(QStringLiteral("Rows with supplies of every kind: 2"));
    QApplication::processEvents();
    EXPECT_EQ(caption->width(), caption->sizeHint().width());
    EXPECT_EQ(figures->x(), caption->width() + 10);
}
