#include "core/widgets/wheel_guard.h"
#include "support/platform_fixture.h"
#include "support/wheel_event.h"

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
        turnWheel(c.box(), -1);
        EXPECT_EQ(c.value(), before) << c.name;
        EXPECT_TRUE(text->hasFocus()) << c.name;
        EXPECT_GT(area.verticalScrollBar()->value(), 0) << c.name;
    }
}

// A box the user is in still answers the wheel, and the form stays where it is.
TEST_F(WheelGuardTest, AFocusedBoxStillTurnsWithTheWheel) {
    combo->setFocus();
    turnWheel(combo, -1);
    EXPECT_EQ(combo->currentIndex(), 2);
    spin->setFocus();
    turnWheel(spin, 1);
    EXPECT_EQ(spin->value(), 6);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
}
