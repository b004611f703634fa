/*
 * Chooses a supplier with a long name in the purchase form and checks that the shortened display
 * still tells which one it is. Each round opens a new shell on the purchases page, works the form
 * by mouse and keys, saves a screenshot and closes the form. The picker keeps the whole choice and
 * the shortened text apart, and the test reads both.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/picker_field.h"
#include "features/purchase/presentation/dialogs/purchase_form_dialog.h"
#include "features/purchase/presentation/pages/purchase_list_page.h"
#include "navigation/app_shell.h"
#include "navigation/shell_fixture.h"
#include "support/cut_labels.h"
#include "support/purchase_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {
class ChosenSupplierTest : public ShellFixture {
protected:
    // The theme belongs to the application and would outlast this test, so light is put back for
    // whatever runs next.
    void TearDown() override {
        AppTheme::apply(*qApp, ThemeMode::light);
        ShellFixture::TearDown();
    }
};
} // namespace

// The purchase form opened over the purchases with the labelled sidebar open, at the two smallest
// screens shops use, in both themes: a supplier chosen by typing and Enter reads from the start of its
// name to an ellipsis, and its state and GSTIN stand whole under it, so it is clear which supplier it is.
TEST_F(ChosenSupplierTest, ALongSupplierNameShowsItsStartAnEllipsisAndItsState) {
    const QString name = QStringLiteral("Kolkata Handloom Weavers Cooperative Society Limited");
    PurchaseFixture::supplier(name, QStringLiteral("19"), QStringLiteral("19AABCK1234L1ZJ"));
    for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, theme);
        settings().setThemeMode(theme);
        settings().setSidebarMode(SidebarMode::pages);
        settings().setSidebarOpen(true);
        for (const QSize& size : {QSize(1366, 768), QSize(800, 600)}) {
            const QString shot = QStringLiteral("purchase_chosen_supplier_%1x%2_%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(theme == ThemeMode::dark ? "dark" : "light");
            SCOPED_TRACE(shot.toStdString());
            navigation().navigateTo(QStringLiteral("/purchases"));
            AppShell shell;
            showActive(shell, size.width(), size.height());
            auto* page = shell.findChild<PurchaseListPage*>();
            ASSERT_NE(page, nullptr);
            QTest::mouseClick(page->recordButton(), Qt::LeftButton);
            settle();
            QPointer<PurchaseFormDialog> dialog = page->findChild<PurchaseFormDialog*>();
            ASSERT_FALSE(dialog.isNull());
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            PickerField* picker = dialog->supplierPicker();
            picker->setFocus();
            QTest::keyClicks(picker, QStringLiteral("kolkata"));
            ASSERT_TRUE(picker->popup()->isVisible());
            // The key goes to the popup, which holds the list of matches while it is open.
            QTest::keyClick(picker->popup(), Qt::Key_Return);
            settle();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            // Tab takes the focus off the picker, so what is read below is how the field rests
            // once the user has moved on.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
            ASSERT_FALSE(picker->hasFocus());
            dialog->grab().save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + shot + ".png");

            EXPECT_EQ(picker->text(), name + QStringLiteral(" (West Bengal)")) << "the choice is whole";
            const QString shown = picker->shownText();
            EXPECT_TRUE(shown.startsWith(QStringLiteral("Kolkata Hand"))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
            FormTextField* field = nullptr;
            // The helper text belongs to the form field around the picker, which is found by
            // comparing editors.
            for (FormTextField* each : dialog->findChildren<FormTextField*>())
                if (each->editor() == picker)
                    field = each;
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->helperText(), QStringLiteral("West Bengal · GSTIN 19AABCK1234L1ZJ"));
            EXPECT_EQ(cutLabels(*dialog).join(" | ").toStdString(), "");
            // A changed form would ask before closing. Marking it clean lets reject() go straight
            // through.
            dialog->markClean();
            dialog->reject();
            settle();
            // If closing has already destroyed the dialog, the QPointer is null and this delete
            // does nothing.
            delete dialog.data();
        }
    }
}
