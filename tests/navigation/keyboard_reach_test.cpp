#include "core/providers/shortcut_provider.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/picker_field.h"
#include "core/widgets/segmented_toggle.h"
#include "core/widgets/toggle_switch.h"
#include "features/godown/presentation/dialogs/godown_form_dialog.h"
#include "features/inventory/presentation/dialogs/stock_adjustment_dialog.h"
#include "features/product/presentation/dialogs/product_form_dialog.h"
#include "features/settings/presentation/dialogs/shortcut_edit_dialog.h"
#include "features/settings/presentation/widgets/settings_nav_entry.h"
#include "navigation/app_sidebar.h"
#include "navigation/shell_fixture.h"
#include "navigation/shell_footer_bar.h"
#include "support/focus_ring.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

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

// Every control of the sidebar, of Adjust Stock's direction and of the forms takes Tab in the order it
// is read and then shows a ring, in both themes: the sidebar's entries (the current one, filled in the
// primary colour, too) and its collapse and expand control, the narrow window's footer, the settings
// sections, a password's eye, the toggle's two halves,
// the product form's quick adds of a category and a unit and its GST chips, the shortcut editor's
// modifier chips (a chosen one too), and the godown's Active switch (made after the form's buttons, it
// came after "Create"). Space presses a chip as a click does.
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

        // The narrow window's footer of destinations, and the settings screen's sections.
        QWidget narrow;
        auto* rows = new QVBoxLayout(&narrow);
        auto* first =
            new SettingsNavEntry(QStringLiteral("palette"), Qt::blue, QStringLiteral("Appearance"), &narrow);
        auto* second = new SettingsNavEntry(QStringLiteral("keyboard"), Qt::darkGreen,
                                            QStringLiteral("Keyboard Shortcuts"), &narrow);
        rows->addWidget(first);
        rows->addWidget(second);
        auto* footer = new ShellFooterBar(QStringLiteral("/"), &narrow);
        rows->addWidget(footer);
        showActive(narrow, 500, 400);
        first->setFocus(Qt::TabFocusReason);
        expectTabRings(second, QStringLiteral("settings_section_") + theme);
        const QList<QToolButton*> destinations = footer->findChildren<QToolButton*>();
        ASSERT_GE(destinations.size(), 2);
        destinations.at(0)->setFocus(Qt::TabFocusReason);
        expectTabRings(destinations.at(1), QStringLiteral("footer_destination_") + theme);

        // A password's eye, after its box.
        QWidget signIn;
        auto* column = new QVBoxLayout(&signIn);
        auto* password = new FormTextField(QStringLiteral("Password"), QStringLiteral("lock"),
                                           FormTextField::Kind::password, &signIn);
        column->addWidget(password);
        column->addWidget(new QLineEdit(&signIn));
        showActive(signIn, 400, 200);
        password->lineEdit()->setFocus(Qt::TabFocusReason);
        auto* eye = password->findChild<QToolButton*>();
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(eye->accessibleName(), QStringLiteral("Show password"));
        expectTabRings(eye, QStringLiteral("password_eye_") + theme);
        QTest::keyClick(eye, Qt::Key_Space);
        EXPECT_FALSE(password->isTextHidden());
        EXPECT_EQ(eye->accessibleName(), QStringLiteral("Hide password"));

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

        // The product form's quick adds beside its category and unit choices.
        auto* product = new ProductFormDialog(std::nullopt, &page);
        openOver(product);
        for (FormDropdownField* choice : {product->categoryField(), product->unitField()}) {
            choice->comboBox()->setFocus(Qt::TabFocusReason);
            ASSERT_NE(choice->addButton(), nullptr);
            EXPECT_FALSE(choice->addButton()->accessibleName().isEmpty() &&
                         choice->addButton()->toolTip().isEmpty());
            const QString name =
                choice == product->categoryField() ? QStringLiteral("category_") : QStringLiteral("unit_");
            expectTabRings(choice->addButton(), QStringLiteral("product_add_") + name + theme);
        }
        // The GST chips follow the cess, under the rate fields.
        product->cessRateField()->lineEdit()->setFocus(Qt::TabFocusReason);
        expectTabRings(product->gstChips()->chip(QStringLiteral("0")),
                       QStringLiteral("product_gst_chip_first_") + theme);
        Chip* five = product->gstChips()->chip(QStringLiteral("5"));
        expectTabRings(five, QStringLiteral("product_gst_chip_") + theme);
        QTest::keyClick(five, Qt::Key_Space);
        EXPECT_EQ(product->gstRateField()->text(), QStringLiteral("5.0"));
        product->markClean();
        product->reject();
        settle();

        // The shortcut editor's modifier chips come first in its Tab road (after its last button) and
        // lead on to the key list.
        const ShortcutCommand command = registry->get<ShortcutProvider>().commands().first();
        ASSERT_TRUE(command.effectiveModifiers().contains(QStringLiteral("Control"))) << "a chosen chip";
        ASSERT_FALSE(command.effectiveModifiers().contains(QStringLiteral("Shift")));
        auto* shortcut = new ShortcutEditDialog(&page, command);
        openOver(shortcut);
        shortcut->saveButton()->setFocus(Qt::TabFocusReason);
        expectTabRings(shortcut->modifierChip(QStringLiteral("Control")),
                       QStringLiteral("shortcut_chip_chosen_") + theme);
        Chip* shift = shortcut->modifierChip(QStringLiteral("Shift"));
        expectTabRings(shift, QStringLiteral("shortcut_chip_") + theme);
        const QString before = shortcut->candidatePreview();
        QTest::keyClick(shift, Qt::Key_Space);
        EXPECT_TRUE(shift->isChecked());
        EXPECT_EQ(shortcut->candidatePreview(),
                  QStringLiteral("Ctrl + Shift + ") + command.effectiveKey().toUpper());
        QTest::keyClick(shift, Qt::Key_Space);
        EXPECT_FALSE(shift->isChecked());
        EXPECT_EQ(shortcut->candidatePreview(), before);
        expectTabRings(shortcut->modifierChip(QStringLiteral("Alt")),
                       QStringLiteral("shortcut_chip_alt_") + theme);
        expectTabRings(shortcut->modifierChip(QStringLiteral("Meta")),
                       QStringLiteral("shortcut_chip_meta_") + theme);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), shortcut->pickList());
        shortcut->reject();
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
