#include "core/widgets/responsive_breakpoints.h"
#include "core/widgets/responsive_dialog.h"
#include "core/widgets/responsive_row_column.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
// A window of a given width holding one row of fields.
struct Form {
    explicit Form(int width, QList<QWidget*> fields, QList<int> flexes = {}) {
        row = new ResponsiveRowColumn(fields, flexes, 12, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(row);
        layout->addStretch();
        window.resize(width, 400);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    ResponsiveRowColumn* row;
};
} // namespace

TEST(ResponsiveBreakpointsTest, PhoneBelowSixHundred) {
    EXPECT_TRUE(ResponsiveBreakpoints::isPhoneWidth(599));
    EXPECT_FALSE(ResponsiveBreakpoints::isPhoneWidth(600));
    QWidget window;
    auto* child = new QWidget(&window);
    window.resize(599, 300);
    EXPECT_TRUE(ResponsiveBreakpoints::isPhone(child));
    window.resize(600, 300);
    EXPECT_FALSE(ResponsiveBreakpoints::isPhone(child));

    // A narrow dialog is judged by the window it was opened over.
    window.resize(1280, 800);
    QDialog dialog(&window);
    dialog.resize(480, 600);
    auto* field = new QWidget(&dialog);
    EXPECT_FALSE(ResponsiveBreakpoints::isPhone(field));
    window.resize(420, 800);
    EXPECT_TRUE(ResponsiveBreakpoints::isPhone(field));
    QDialog alone;
    alone.resize(480, 600);
    EXPECT_TRUE(ResponsiveBreakpoints::isPhone(new QWidget(&alone)))
        << "without a window behind it, its own width";
}

TEST(ResponsiveRowColumnTest, RowSharesTheWidthByFlexesWithOneAsTheDefault) {
    auto* a = new QLineEdit;
    auto* b = new QLineEdit;
    auto* c = new QLineEdit;
    Form form(1012 + 24, {a, b, c}, {3, 2}); // 1012 after the two gaps of 12 = 6 shares of ~168.7
    EXPECT_FALSE(form.row->isStacked());
    EXPECT_EQ(form.row->flexAt(2), 1);
    EXPECT_EQ(a->x(), 0) << "no gap before the first child";
    EXPECT_EQ(b->x(), a->geometry().right() + 1 + 12);
    EXPECT_EQ(c->geometry().right(), form.row->width() - 1) << "no gap after the last child";
    EXPECT_NEAR(a->width(), 3 * 1012 / 6.0, 2);
    EXPECT_NEAR(b->width(), 2 * 1012 / 6.0, 2);
    EXPECT_NEAR(c->width(), 1012 / 6.0, 2);
    EXPECT_EQ(a->y(), 0);
}

TEST(ResponsiveRowColumnTest, PhoneStacksStretchedChildrenAndOneChildHasNoGap) {
    auto* a = new QLineEdit;
    auto* b = new QLineEdit;
    Form form(500, {a, b}, {4, 2});
    EXPECT_TRUE(form.row->isStacked());
    EXPECT_EQ(a->geometry(), QRect(0, 0, 500, a->height()));
    EXPECT_EQ(b->geometry(), QRect(0, a->height() + 12, 500, b->height()));

    // Widening the window turns the column into a row.
    form.window.resize(800, 400);
    QApplication::processEvents();
    EXPECT_FALSE(form.row->isStacked());
    EXPECT_EQ(a->y(), b->y());

    auto* only = new QLineEdit;
    Form single(800, {only});
    EXPECT_EQ(only->geometry().left(), 0);
    EXPECT_EQ(only->width(), 800);
}

TEST(ResponsiveDialogTest, ContentWidthIsCappedAndEdgesNarrowOnPhones) {
    const struct {
        int windowWidth;
        qreal maxWidth;
        int expectedDialogWidth;
    } cases[] = {
        {1200, 460, 460 + 2 * 24}, // room to spare: the content keeps its maximum
        {700, 780, 700 - 2 * 32},  // wide maximum on a narrow desktop window
        {400, 460, 400 - 2 * 12},  // phone: 12 to the window edges
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(c.windowWidth, 800);
        auto* content = new QLabel("Name");
        ResponsiveDialog dialog("Add New Category", content, {new QPushButton("Save")}, c.maxWidth, &window);
        dialog.fitToWindow();
        EXPECT_EQ(dialog.width(), c.expectedDialogWidth) << c.windowWidth;
        EXPECT_EQ(dialog.maximumHeight(), 800 - 2 * (c.windowWidth < 600 ? 16 : 24));
        const int bodyPadding = c.windowWidth < 600 ? 16 : 24;
        EXPECT_EQ(content->width(), c.expectedDialogWidth - 2 * bodyPadding);
    }
}

TEST(ResponsiveDialogTest, ASectionShownAfterOpeningIsNeverSqueezedIntoTheOldHeight) {
    // A phone-sized window: the row of fields stacks and the form scrolls.
    QWidget window;
    window.resize(420, 500);
    window.show();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> fields;
    for (const char* caption : {"Quantity", "Cost Price", "Target MRP", "GST %"}) {
        auto* field = new QWidget;
        auto* stack = new QVBoxLayout(field);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(new QLabel(caption));
        stack->addWidget(new QLineEdit);
        fields.append(field);
    }
    fields.append(new QPushButton("Add Item"));
    auto* row = new ResponsiveRowColumn(fields);
    column->addWidget(row);
    // A section shown later, as a form shows its list once it has a line, with a change a level down
    // in the same step (the list sized to its lines).
    auto* section = new QWidget;
    auto* sectionColumn = new QVBoxLayout(section);
    auto* lines = new QWidget;
    lines->setFixedHeight(12);
    sectionColumn->addWidget(lines);
    auto* helper = new QLabel("Enter less than total to create a partial payment bill");
    helper->setWordWrap(true);
    sectionColumn->addWidget(helper);
    section->hide();
    column->addWidget(section);
    ResponsiveDialog dialog("Title", form, {new QPushButton("Save")}, 780, &window);
    dialog.show();
    QApplication::processEvents();
    ASSERT_TRUE(row->isStacked());

    section->show();
    lines->setFixedHeight(150);
    dialog.fitToWindow();
    // Every pass of the event loop may paint: none may show a widget under its minimum height.
    const auto squeezed = [form] {
        QList<QWidget*> widgets = form->findChildren<QWidget*>();
        widgets << form;
        QStringList found;
        for (QWidget* widget : widgets) {
            const int minimum = widget->minimumSizeHint().height();
            if (widget->isVisible() && widget->height() < minimum)
                found << QStringLiteral("%1 %2 < %3")
                             .arg(widget->metaObject()->className())
                             .arg(widget->height())
                             .arg(minimum);
        }
        return found.join(QStringLiteral(", ")).toStdString();
    };
    for (int pass = 0; pass < 4; ++pass) {
        EXPECT_EQ(squeezed(), "") << "after " << pass << " passes";
        QApplication::processEvents();
    }
}

// A form that sets its parts up after the frame is built (a list sized to its lines) opens at the
// height it then needs: no empty band spread between its rows.
TEST(ResponsiveDialogTest, ADialogOpensAtTheHeightItsFinishedContentNeeds) {
    QWidget window;
    window.resize(1366, 768);
    window.show();
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->addWidget(new QLabel("Supplier: Gupta Traders"));
    auto* lines = new QWidget; // as tall as a list view's default until the form sizes it
    lines->setMinimumHeight(192);
    column->addWidget(lines);
    column->addWidget(new QLabel("Grand Total"));
    ResponsiveDialog dialog("Purchase Bill GT-77", form, {new QPushButton("Close")}, 500, &window);
    lines->setFixedHeight(46);
    dialog.show();
    QApplication::processEvents();
    EXPECT_LE(form->height(), form->sizeHint().height() + 1)
        << "the dialog is " << dialog.height() << " high";
    EXPECT_GE(form->height(), form->sizeHint().height());
}
