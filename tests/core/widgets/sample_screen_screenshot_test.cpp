/*
 * Builds a page, a form dialog and a screen of plain Qt controls from sample data, and saves a
 * picture of each, and of a confirm dialog, in the light and the dark theme. The builder functions
 * return unowned-by-Qt top-level widgets that the test holds for one pass of its theme loop. The
 * theme is application-wide, so it is applied before a pass builds its widgets and put back to
 * light in TearDown. Only the page pictures are compared with expected colours; the others are
 * just written to disk.
 */
#include "core/platform/platform.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_assets.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "core/widgets/responsive_dialog.h"
#include "core/widgets/responsive_row_column.h"
#include "core/widgets/snack_bar.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A page put together from the shared components, as a feature screen would.
std::unique_ptr<QWidget> sampleScreen() {
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page.get());
    // The margin keeps child widgets out of the corner, where the test reads pixel (2, 2) to tell
    // the two theme backgrounds apart.
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    // This row has no parent yet; its widgets become children of the page, and are deleted with
    // it, once addLayout() below takes the row in.
    auto* header = new QHBoxLayout;
    header->addWidget(AppAssets::logoImage(page.get(), 36));
    auto* title = new QLabel("Sales History");
    title->setFont(AppTheme::current().textStyle(AppTheme::TextRole::headlineMedium).font());
    header->addWidget(title);
    header->addStretch();
    auto* search = new QLineEdit;
    search->setPlaceholderText("Search invoices...");
    search->setFixedWidth(240);
    header->addWidget(search);
    auto* outlined = new QPushButton("Export");
    // Set before the button is shown: Qt evaluates property selectors of a style sheet when it
    // polishes a widget, so a later change would need a new polish.
    outlined->setProperty("variant", "outlined");
    header->addWidget(outlined);
    header->addWidget(new QPushButton("New Sale"));
    layout->addLayout(header);

    // At 1100 wide less two margins of 24 the grid gets 1052, enough for all four cards in one
    // row, since four columns start at 1000.
    auto* grid = new KpiGrid;
    grid->addCard(
        new KpiCard("Total Revenue", "₹ 1,24,580.50", "currency_rupee", QColor(0xFF3B66F5), "GST included"));
    grid->addCard(new KpiCard("Invoices", "128", "receipt", QColor(0xFF8B5CF6)));
    grid->addCard(new KpiCard("Cash Sales", "₹ 86,200.00", "payments", QColor(0xFF16A34A)));
    grid->addCard(new KpiCard("UPI / Card", "₹ 38,380.50", "credit_card", QColor(0xFFF59E0B), "28 payments"));
    layout->addWidget(grid);

    auto* chips = new ChipRow({{"All Sales", "all"}, {"Cash", "cash"}, {"UPI", "upi"}, {"Card", "card"}});
    chips->setSelectedValue("all");
    layout->addWidget(chips);

    auto* status = new QHBoxLayout;
    status->addWidget(new Chip("Active", QColor(0xFF16A34A)));
    status->addWidget(new Chip("Inactive", QColor(0xFFF59E0B)));
    auto* text = new QPushButton("View all");
    text->setProperty("variant", "text");
    status->addWidget(text);
    status->addStretch();
    layout->addLayout(status);

    layout->addWidget(new AppEmptyState("receipt", "No sales invoices found",
                                        "Processed sales from POS will show up here."));
    page->resize(1100, 760);
    return page;
}

// A purchase form frame as the purchase screen would build it, with a row of three fields.
std::unique_ptr<ResponsiveDialog> sampleFormDialog(QWidget* window) {
    auto* content = new QWidget;
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    auto* product = new QLineEdit;
    product->setPlaceholderText("Product");
    auto* quantity = new QLineEdit("2.0");
    auto* cost = new QLineEdit("₹ 450.00");
    // Flexes 4, 2 and 2 give the product half of the width left after the gaps and the other two
    // fields a quarter each.
    form->addWidget(new ResponsiveRowColumn({product, quantity, cost}, {4, 2, 2}));
    auto* cancel = new QPushButton("Cancel");
    cancel->setProperty("variant", "text");
    return std::make_unique<ResponsiveDialog>(
        "New Purchase Invoice Entry (GST Inward)", content,
        QList<QWidget*>{cancel, new QPushButton("Post Purchase Invoice")}, 780, window);
}

// The plain Qt controls the forms and lists use, under the theme's palette and style sheet.
std::unique_ptr<QWidget> controlsScreen() {
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(24, 24, 24, 24);
    auto* tabs = new QTabWidget;
    auto* fields = new QWidget;
    auto* row = new QHBoxLayout(fields);
    auto* unit = new QComboBox;
    unit->addItems({"Kilogram (kg)", "Piece (pcs)"});
    row->addWidget(unit);
    auto* price = new QDoubleSpinBox;
    price->setPrefix("₹ ");
    // Must come before setValue(): a QDoubleSpinBox has a default maximum of 99.99 and would clamp
    // 1250.5 to it.
    price->setMaximum(100000);
    price->setValue(1250.5);
    row->addWidget(price);
    row->addWidget(new QDateEdit(QDate(2026, 3, 31)));
    auto* check = new QCheckBox("Include Deactivated");
    check->setChecked(true);
    row->addWidget(check);
    auto* disabled = new QPushButton("Disabled");
    disabled->setEnabled(false);
    row->addWidget(disabled);
    tabs->addTab(fields, "Sales Invoices");
    // An empty second page, there so that the picture also holds a tab that is not selected.
    tabs->addTab(new QWidget, "Sales Returns");
    layout->addWidget(tabs);
    auto* table = new QTableWidget(3, 3);
    table->setHorizontalHeaderLabels({"Invoice", "Customer", "Amount"});
    // Listed row by row, three cells to a row: index 5 goes to row 5 / 3 = 1, column 5 % 3 = 2,
    // the amount of INV-0002. The table takes ownership of the items.
    const QStringList cells{"INV-0001",    "Walk-in",  "₹ 450.00", "INV-0002", "Asha Traders",
                            "₹ 12,300.00", "INV-0003", "Ravi",     "₹ 99.50"};
    for (int i = 0; i < cells.size(); ++i)
        table->setItem(i / 3, i % 3, new QTableWidgetItem(cells.at(i)));
    table->horizontalHeader()->setStretchLastSection(true);
    table->selectRow(1);
    layout->addWidget(table);
    page->resize(900, 420);
    return page;
}

// Swaps in fake timers around each test and undoes the global changes a test makes, in the reverse
// order of SetUp.
class SampleScreenScreenshotTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Platform::setTimers(&timers);
    }
    void TearDown() override {
        // Platform is given a plain pointer to a member of this fixture, so it has to let go of it
        // before the fixture is destroyed.
        Platform::setTimers(nullptr);
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }
    // Built on the clock inherited from PlatformFixture, which as a base class member exists
    // before this one.
    FakeTimerService timers{clock};
};

} // namespace

TEST_F(SampleScreenScreenshotTest, WritesTheSampleScreenInBothThemes) {
    const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
    // mkpath() also succeeds when the folder is already there, so repeated runs overwrite the
    // pictures.
    ASSERT_TRUE(QDir().mkpath(folder));
    QMap<QString, QImage> shots;
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        // Held for this pass only. The dialogs below are declared later and therefore destroyed
        // before the window they were given.
        const auto page = sampleScreen();
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // Nothing advances the fake timers in this test, so the message cannot time out before the
        // picture is taken.
        SnackBar::show(page.get(), "Return SR-0042 of ₹ 1,250.00 processed successfully!",
                       SnackBar::Kind::success);
        QApplication::processEvents();
        const QString name = mode == ThemeMode::dark ? "dark" : "light";
        const QImage shot = page->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(folder + "/sample_screen_" + name + ".png")) << name.toStdString();
        // The image is a copy of the pixels and outlives the page, which is gone by the time the
        // two themes are compared.
        shots.insert(name, shot);

        AppConfirmDialog confirm(page.get(), "Deactivate Product",
                                 "Deactivate \"Basmati Rice 5 kg\"? It will no longer be sold.", "Deactivate",
                                 QColor(0xFFEF4444), [] { return QCoro::Task<void>(); });
        // The qualified name picks the plain show() that QDialog inherits, whatever the derived
        // class declares under that name. It does not block, so the dialog can be pictured; the
        // empty task is there only to satisfy the constructor.
        confirm.QDialog::show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&confirm));
        EXPECT_TRUE(confirm.grab().save(folder + "/confirm_dialog_" + name + ".png"));
        confirm.hide();

        const auto controls = controlsScreen();
        controls->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controls.get()));
        EXPECT_TRUE(controls->grab().save(folder + "/controls_" + name + ".png"));

        const auto dialog = sampleFormDialog(page.get());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_TRUE(dialog->grab().save(folder + "/form_dialog_" + name + ".png"));
    }
    // The page background is the theme's: the corner pixel tells the two apart.
    EXPECT_EQ(shots["light"].pixelColor(2, 2).rgb(), QColor(0xFFF7F9FC).rgb());
    EXPECT_EQ(shots["dark"].pixelColor(2, 2).rgb(), QColor(0xFF0F172A).rgb());
}
