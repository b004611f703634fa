#include "core/widgets/wheel_guard.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <functional>

namespace {
// A long form in a scroll area, as the party and product forms are: a text field that holds the
// focus, then a drop-down, a number, a decimal number and a date box, then room to scroll into.
class WheelGuardTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        WheelGuard::install();
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        text = new QLineEdit(form);
        column->addWidget(text);
        combo = new QComboBox(form);
        combo->addItems({QStringLiteral("10 - Bihar"), QStringLiteral("29 - Karnataka"),
                         QStringLiteral("31 - Lakshadweep")});
        combo->setCurrentIndex(1);
        column->addWidget(combo);
        spin = new QSpinBox(form);
        spin->setValue(5);
        column->addWidget(spin);
        decimal = new QDoubleSpinBox(form);
        decimal->setValue(5);
        column->addWidget(decimal);
        date = new QDateEdit(QDate(2026, 3, 15), form);
        column->addWidget(date);
        column->addSpacing(2000);
        area.setWidget(form);
        area.setWidgetResizable(true);
        area.resize(400, 300);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        text->setFocus();
    }

    // One notch of the wheel over the middle of `widget`, delivered as the window system delivers it,
    // so the application hands it on to the parents when the widget leaves it.
    static void wheel(QWidget* widget, int notches) {
        const QPointF local = QRectF(widget->rect()).center();
        QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() would mark it as the program's own, which the application never hands on.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QCoreApplication::instance()->notify(widget, &event);
    }

    QScrollArea area;
    QLineEdit* text = nullptr;
    QComboBox* combo = nullptr;
    QSpinBox* spin = nullptr;
    QDoubleSpinBox* decimal = nullptr;
    QDateEdit* date = nullptr;
};
} // namespace

// The form scrolls under the wheel; no box the pointer passes over takes the focus or changes.
TEST_F(WheelGuardTest, AnUnfocusedBoxKeepsItsValueAndTheFormScrolls) {
    const struct {
        const char* name;
        std::function<QWidget*()> box;
        std::function<QString()> value;
    } boxes[] = {
        {"drop-down", [&] { return combo; }, [&] { return combo->currentText(); }},
        {"number", [&] { return spin; }, [&] { return spin->text(); }},
        {"decimal number", [&] { return decimal; }, [&] { return decimal->text(); }},
        {"date", [&] { return date; }, [&] { return date->text(); }},
    };
    for (const auto& c : boxes) {
        area.verticalScrollBar()->setValue(0);
        const QString before = c.value();
        wheel(c.box(), -1);
        EXPECT_EQ(c.value(), before) << c.name;
        EXPECT_TRUE(text->hasFocus()) << c.name;
        EXPECT_GT(area.verticalScrollBar()->value(), 0) << c.name;
    }
}

// A box the user is in still answers the wheel, and the form stays where it is.
TEST_F(WheelGuardTest, AFocusedBoxStillTurnsWithTheWheel) {
    combo->setFocus();
    wheel(combo, -1);
    EXPECT_EQ(combo->currentIndex(), 2);
    spin->setFocus();
    wheel(spin, 1);
    EXPECT_EQ(spin->value(), 6);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
}
