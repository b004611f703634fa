#include "core/theme/app_theme.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/toggle_switch.h"
#include "features/godown/presentation/dialogs/godown_form_dialog.h"
#include "features/inventory/presentation/dialogs/stock_adjustment_dialog.h"
#include "navigation/app_sidebar.h"
#include "navigation/shell_fixture.h"
#include "support/focus_ring.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {
class KeyboardReachTest : public ShellFixture {
protected:
    void TearDown() override {
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }
    // Opens `dialog` over `page` and gives it the keyboard.
    static void openOver(QDialog* dialog) {
        dialog->open();
        settle();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        settle();
    }
};
} // namespace

// Every control of the sidebar, of Adjust Stock's direction and of the godown form takes Tab in the
// order it is read and then shows a ring, in both themes: the sidebar's entries (the current one,
// filled in the primary colour, too) and its collapse and expand control, the toggle's two halves and
// the godown's Active switch (made after the form's buttons, it came after "Create").
TEST_F(KeyboardReachTest, TabReachesEachControlInReadingOrderAndShowsItsRing) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(theme.toStdString());

        for (const SidebarMode sidebarMode : {SidebarMode::pages, SidebarMode::icons}) {
            const bool labelled = sidebarMode == SidebarMode::pages;
            QWidget window;
            auto* row = new QHBoxLayout(&window);
            row->setContentsMargins(0, 0, 0, 0);
            auto* sidebar =
                new AppSidebar(sidebarMode, SidebarPresentation::dock, QStringLiteral("/"), &window);
            row->addWidget(sidebar);
            row->addStretch();
            showActive(window, 600, 700);
            const QString name = labelled ? QStringLiteral("sidebar_") : QStringLiteral("sidebar_icons_");
            sidebar->findChild<QPushButton*>(QStringLiteral("sidebar_brand"))->setFocus(Qt::TabFocusReason);
            auto* control = sidebar->findChild<QPushButton*>(QStringLiteral("sidebar_mode_control"));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->toolTip(), labelled ? QStringLiteral("Collapse to icons")
                                                   : QStringLiteral("Expand sidebar labels"));
            expectTabRings(control, name + QStringLiteral("mode_control_") + theme);
            expectTabRings(sidebar->entry(QStringLiteral("dashboard")),
                           name + QStringLiteral("current_") + theme);
            expectTabRings(sidebar->entry(QStringLiteral("products")),
                           name + QStringLiteral("entry_") + theme);
        }

        QWidget page;
        showActive(page, 1366, 768);
        auto* adjust = new StockAdjustmentDialog([](const QString&, int) { return QList<Product>(); },
                                                 [](const StockAdjustment&) { return std::nullopt; }, &page);
        openOver(adjust);
        adjust->productPicker()->setFocus(Qt::TabFocusReason);
        expectTabRings(adjust->directionToggle()->button(0), QStringLiteral("adjust_inward_") + theme);
        expectTabRings(adjust->directionToggle()->button(1), QStringLiteral("adjust_outward_") + theme);
        adjust->markClean();
        adjust->reject();
        settle();

        auto* godown = new GodownFormDialog(
            std::nullopt, [] { return QStringLiteral("GDN-01"); }, &page);
        openOver(godown);
        godown->entry(3)->editor()->setFocus(Qt::TabFocusReason);
        expectTabRings(godown->activeSwitch(), QStringLiteral("godown_active_") + theme);
        // Space flips it, as a click does.
        ASSERT_TRUE(godown->activeSwitch()->isChecked());
        QTest::keyClick(godown->activeSwitch(), Qt::Key_Space);
        EXPECT_FALSE(godown->activeSwitch()->isChecked());
        godown->markClean();
        godown->reject();
        settle();
    }
}
