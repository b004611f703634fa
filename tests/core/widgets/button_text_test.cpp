#include "core/widgets/busy_button.h"
#include "core/widgets/chip.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/tab_bar_with_counts.h"
#include "support/platform_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
class ButtonTextTest : public PlatformFixture {};

// What a screen reader, and the eye, read on the control: Qt drops a lone "&" and underlines the
// character after it.
QString readAs(QObject* control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}
} // namespace

// A label with "&" reads as written on every shared button and tab, and none of them gets an Alt key
// from it (Alt+Space would have pressed "Create Store & Account").
TEST_F(ButtonTextTest, AnAmpersandInALabelShowsAsItselfAndMakesNoAltKey) {
    const QString label = QStringLiteral("Create Store & Account");
    struct Case {
        const char* name;
        std::function<QString(QWidget&)> read;
    };
    const Case cases[] = {
        {"busy button",
         [&](QWidget& window) {
             auto* button = new BusyButton(label, &window);
             EXPECT_TRUE(button->shortcut().isEmpty());
             button->setBusy(true);
             button->setBusy(false);
             return readAs(button);
         }},
        {"chip",
         [&](QWidget& window) {
             auto* chip = new Chip(label, &window);
             EXPECT_EQ(chip->label(), label);
             EXPECT_TRUE(chip->shortcut().isEmpty());
             return readAs(chip);
         }},
        {"segmented toggle",
         [&](QWidget& window) {
             auto* toggle = new SegmentedToggle({label, QStringLiteral("Other")}, &window);
             toggle->resize(600, 40);
             window.show();
             EXPECT_TRUE(toggle->button(0)->shortcut().isEmpty());
             return readAs(toggle->button(0));
         }},
        {"tab with a count",
         [&](QWidget& window) {
             auto* tabs = new TabBarWithCounts(&window);
             tabs->addKeyedTab(QStringLiteral("k"), label);
             tabs->setCount(QStringLiteral("k"), 2);
             return QAccessible::queryAccessibleInterface(tabs)->child(0)->text(QAccessible::Name);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        const QString read = c.read(window);
        EXPECT_TRUE(read.startsWith(label)) << read.toStdString();
    }
}
