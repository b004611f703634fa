/*
 * Checks the shared widgets one by one: cards and their grid, empty and loading states, the snack
 * bar and the chip row. The tests drive real widgets with resizes, clicks and key presses and read
 * back geometry, style sheets and signals. Time is faked through the fixture, so a timeout passes
 * only when a test advances it. Where a widget may be deleted later, the test delivers the
 * deferred deletions itself before it looks at what is left.
 */
#include "core/platform/platform.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/app_loading_state.h"
#include "core/widgets/chip.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/circular_progress.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fit_text_label.h"
#include "core/widgets/kpi_card.h"
#include "core/widgets/kpi_grid.h"
#include "core/widgets/snack_bar.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
// Puts fake timers in place for each test and afterwards restores what is shared by the whole
// process: the timer service and the light theme.
class SharedComponentsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Platform::setTimers(&timers);
    }
    void TearDown() override {
        // The timers are a member of this fixture, so the platform must drop its pointer before
        // they are destroyed.
        Platform::setTimers(nullptr);
        AppTheme::apply(*qApp, ThemeMode::light);
        PlatformFixture::TearDown();
    }

    FakeTimerService timers{clock};
};

// Collects the non-empty texts of labels at any depth whose format is explicitly plain. A label
// left on Qt's default automatic format is skipped, so comparing the result with the expected
// texts proves the format along with the wording.
QStringList plainTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::PlainText && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}
} // namespace

TEST_F(SharedComponentsTest, KpiCardShrinksALongValueInsteadOfCuttingIt) {
    KpiCard plain("Total Revenue", "₹ 1,250.00", "currency_rupee", QColor(0xFF3B66F5));
    // A card made without a subtitle has no label for it at all, so callers must expect a null
    // pointer here.
    EXPECT_EQ(plain.subtitleLabel(), nullptr) << "without a subtitle the card has two lines";
    plain.resize(260, 140);
    plain.show();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(plain.valueLabel()->scale(), 1.0) << "a value that fits is never enlarged";
    EXPECT_EQ(plain.valueLabel()->font().pointSizeF(), 18 * 0.75);

    KpiCard narrow("A very long card title that cannot fit", "₹ 98,76,54,321.00", "trending_up",
                   Qt::darkGreen, "this month");
    ASSERT_NE(narrow.subtitleLabel(), nullptr);
    EXPECT_EQ(narrow.subtitleLabel()->text(), "this month");
    // Too narrow for both texts, which give way differently: the value keeps its text and is drawn
    // at a scale between 0 and 1, while the title's text() is shortened and fullText() still
    // returns the original.
    narrow.resize(120, 100);
    narrow.show();
    QApplication::processEvents();
    EXPECT_LT(narrow.valueLabel()->scale(), 1.0);
    EXPECT_GT(narrow.valueLabel()->scale(), 0.0);
    EXPECT_EQ(narrow.valueLabel()->text(), "₹ 98,76,54,321.00") << "scaled down, not cut";
    EXPECT_TRUE(narrow.titleLabel()->text().endsWith(QChar(0x2026))) << "the title is cut with an ellipsis";
    EXPECT_EQ(narrow.titleLabel()->fullText(), "A very long card title that cannot fit");
}

TEST_F(SharedComponentsTest, KpiGridColumnsAndRatiosFollowTheWidth) {
    // Widths on both sides of each limit: the ratio changes from 2.2 to 1.8 at 400, the columns go
    // from one to two at 600 and from two to four at 1000.
    const struct {
        int width;
        int columns;
        qreal ratio;
    } cases[] = {{399, 1, 2.2}, {400, 1, 1.8}, {599, 1, 1.8}, {600, 2, 1.8}, {999, 2, 1.8}, {1000, 4, 1.8}};
    for (const auto& c : cases) {
        EXPECT_EQ(KpiGrid::columnsForWidth(c.width), c.columns) << c.width;
        EXPECT_EQ(KpiGrid::aspectRatioForWidth(c.width), c.ratio) << c.width;
    }

    QWidget screen;
    auto* grid = new KpiGrid(&screen);
    for (int i = 0; i < 4; ++i)
        grid->addCard(new KpiCard(QString("Card %1").arg(i), "0", "receipt", Qt::blue));
    grid->setGeometry(0, 0, 636, grid->heightForWidth(636)); // two columns of 312
    screen.show();
    const QList<QWidget*> cards = grid->cards();
    // 636 less one gap of 12 leaves 624, so 312 for each column, and 312 / 1.8 = 173.3 gives a
    // height of 173. The second column therefore starts at 312 + 12 = 324 and the second row at
    // 173 + 12 = 185.
    EXPECT_EQ(cards.at(0)->geometry(), QRect(0, 0, 312, 173));
    EXPECT_EQ(cards.at(1)->geometry(), QRect(324, 0, 312, 173));
    EXPECT_EQ(cards.at(2)->geometry(), QRect(0, 185, 312, 173));
    EXPECT_EQ(grid->heightForWidth(636), 2 * 173 + 12);
}

TEST_F(SharedComponentsTest, ComponentsFollowAChangeOfTheme) {
    AppTheme::apply(*qApp, ThemeMode::light);
    QWidget page;
    // These are made on the heap with the page as parent, which deletes them; the references only
    // spare the arrows below.
    auto& card = *new KpiCard("Stock Value", "₹ 10.00", "inventory_2", Qt::blue, "at cost", &page);
    auto& chip = *new Chip("All", &page);
    auto& empty = *new AppEmptyState("history", "Nothing yet", "Later.", &page);
    const QString lightSurface = AppTheme::css(QColor(0xFFFFFFFF));
    const QString darkSurface = AppTheme::css(QColor(0xFF1E293B));
    EXPECT_TRUE(card.styleSheet().contains(lightSurface));
    EXPECT_TRUE(chip.styleSheet().contains(lightSurface));

    // The same widgets are checked again with no event processing in between, so they have to
    // restyle themselves while the theme is being applied.
    AppTheme::apply(*qApp, ThemeMode::dark);
    EXPECT_TRUE(card.styleSheet().contains(darkSurface));
    EXPECT_TRUE(chip.styleSheet().contains(darkSurface));
    EXPECT_TRUE(card.subtitleLabel()->styleSheet().contains(AppTheme::css(QColor(0xFF94A3B8))));
    // The title label is found by its text among all labels of the empty state; the flag stays
    // true once one label has both the text and the dark theme's colour at 0.7 opacity.
    bool titleInDarkText = false;
    for (const QLabel* label : empty.findChildren<QLabel*>())
        titleInDarkText |= label->text() == "Nothing yet" &&
                           label->styleSheet().contains(AppTheme::css(QColor(0xFFF8FAFC), 0.7));
    EXPECT_TRUE(titleInDarkText);
}

TEST_F(SharedComponentsTest, EmptyAndLoadingStatesShowTheirTextsAsPlainText) {
    AppEmptyState empty("history", "No <i>stock</i> movements recorded yet", "Movements will appear here.");
    // The icon counts as a text too: its name, "history", is the content of a plain label and
    // comes first. The tags must come back as typed, in a label that does not interpret them.
    EXPECT_EQ(plainTexts(empty), (QStringList{"history", "No <i>stock</i> movements recorded yet",
                                              "Movements will appear here."}));
    AppLoadingState loading("Loading sales invoices...");
    EXPECT_EQ(plainTexts(loading), QStringList{"Loading sales invoices..."});
    EXPECT_NE(loading.findChild<CircularProgress*>(), nullptr);
}

TEST_F(SharedComponentsTest, SnackBarFloatsOverTheWindowInTheColourOfItsKindAndGoesAway) {
    QWidget window;
    window.resize(800, 600);
    auto* child = new QWidget(&window);
    window.show();

    // Called with a child widget, yet the bar belongs to the child's window, so current() finds it
    // from either of them.
    SnackBar* failure = SnackBar::show(child, "Sale failed: <b>disk</b> full", SnackBar::Kind::failure);
    EXPECT_EQ(failure->parentWidget(), &window);
    EXPECT_EQ(SnackBar::current(child), failure);
    EXPECT_EQ(failure->message(), "Sale failed: <b>disk</b> full");
    EXPECT_EQ(plainTexts(*failure), QStringList{"Sale failed: <b>disk</b> full"});
    EXPECT_TRUE(failure->styleSheet().contains(AppTheme::css(QColor(0xFFEF4444))));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a distance of 16
    // from the lower edge of a 600 high window gives 583.
    EXPECT_EQ(failure->geometry().bottom(), 600 - 16 - 1);
    EXPECT_EQ(failure->geometry().center().x(), window.rect().center().x());

    // A QPointer turns null when its object is deleted, which lets the test see that the first bar
    // is gone without touching freed memory.
    QPointer<SnackBar> replaced = failure;
    SnackBar* success =
        SnackBar::show(child, "Return SR-1 processed successfully!", SnackBar::Kind::success, 2000);
    // deleteLater() only posts an event, and a test has no running event loop to deliver it, so
    // the deletion is forced here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(replaced, nullptr) << "a new message replaces the one shown";
    EXPECT_EQ(SnackBar::current(&window), success);
    EXPECT_EQ(SnackBar::background(SnackBar::Kind::success).rgb(), QColor(0xFF16A34A).rgb());
    EXPECT_NE(SnackBar::background(SnackBar::Kind::failure), SnackBar::background(SnackBar::Kind::success));

    window.resize(1000, 700);
    EXPECT_EQ(success->geometry().bottom(), 700 - 16 - 1) << "it follows the window";

    QPointer<SnackBar> shown = success;
    // One millisecond short of the 2000 given to show(). Deferred deletions are delivered here as
    // well, so a bar that had already asked to be deleted would not pass as still shown.
    timers.advanceMs(1999);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(shown, nullptr);
    timers.advanceMs(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown, nullptr);
}

TEST_F(SharedComponentsTest, ChipRowReportsEveryPressAndShowsTheOwnersSelection) {
    ChipRow row({{"All", "all"}, {"Sales", "sale"}, {"Purchases", "purchase"}});
    row.setSelectedValue("all");
    row.show();
    QSignalSpy pressed(&row, &ChipRow::chipPressed);

    // Chips are looked up by value, not label: "sale" is the one reading "Sales". A press only
    // emits chipPressed; the checked chip moves when the owner calls setSelectedValue().
    QTest::mouseClick(row.chip("sale"), Qt::LeftButton);
    QTest::mouseClick(row.chip("all"), Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed.at(0).at(0).toString(), "sale");
    EXPECT_EQ(pressed.at(1).at(0).toString(), "all") << "the selected chip reports its press too";
    EXPECT_TRUE(row.chip("all")->isChecked()) << "the selection stays until the owner changes it";
    EXPECT_FALSE(row.chip("sale")->isChecked());

    row.setSelectedValue("purchase");
    EXPECT_TRUE(row.chip("purchase")->isChecked());
    EXPECT_FALSE(row.chip("all")->isChecked());
}

TEST_F(SharedComponentsTest, ChipRowTakesNewChoicesAndKeepsTheSelectionByValue) {
    ChipRow row({{"All Accounts", "all"}, {"Cash Account", "Cash Account"}});
    row.setSelectedValue("Cash Account");
    row.show();
    // Kept to compare addresses: an equal list must leave the existing chips in place rather than
    // build new ones that look the same.
    Chip* all = row.chip("all");
    row.setChoices({{"All Accounts", "all"}, {"Cash Account", "Cash Account"}});
    EXPECT_EQ(row.chip("all"), all) << "the same choices keep their chips";

    // The new choice goes in the middle and moves the cash chip from second to third place, so a
    // selection remembered by position would end up on the bank chip.
    row.setChoices(
        {{"All Accounts", "all"}, {"Bank Account", "Bank Account"}, {"Cash Account", "Cash Account"}});
    // Delivers pending deletions first, so that chips of the old list cannot be included in the
    // count of three below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(row.chip("Bank Account"), nullptr);
    EXPECT_TRUE(row.chip("Cash Account")->isChecked());
    EXPECT_FALSE(row.chip("Bank Account")->isChecked());
    EXPECT_EQ(row.findChildren<Chip*>().size(), 3);

    // A chip that came with the later list must be connected to the row's signal just like the
    // first ones.
    QSignalSpy pressed(&row, &ChipRow::chipPressed);
    QTest::mouseClick(row.chip("Bank Account"), Qt::LeftButton);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toString(), "Bank Account");
}

// The chips take Tab where their row stands on the screen, left to right, whether they were made with
// the row or given to it later (a ledger's accounts, read after the screen was built): made later, they
// went to the end of the window's Tab order, after the list below them.
TEST_F(SharedComponentsTest, ChipRowChipsTakeTabWhereTheRowStands) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "choices given later" : "choices given with the row");
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* above = new QLineEdit(&window);
        const QList<ChipRow::Choice> accounts{
            {"All Accounts", "all"}, {"Cash Account", "cash"}, {"Sales", "sales"}};
        // In the later case the row starts with a single chip, and the full list arrives only
        // after the field below exists. Qt's default Tab order follows creation, so new chips
        // would otherwise come after that field.
        auto* row = new ChipRow(later ? QList<ChipRow::Choice>{{"All Accounts", "all"}} : accounts, &window);
        auto* below = new QLineEdit(&window);
        column->addWidget(above);
        column->addWidget(row);
        column->addWidget(below);
        window.show();
        window.activateWindow();
        // Keyboard focus is given to widgets of the active window only, so the Tab presses below
        // depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (later)
            row->setChoices(accounts);
        QApplication::processEvents();
        above->setFocus(Qt::TabFocusReason);
        for (const char* value : {"all", "cash", "sales"}) {
            // Each Tab is sent to whichever widget has the focus at that moment, so the walk goes
            // on from where the last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), row->chip(QString::fromLatin1(value)))
                << value << " " << QApplication::focusWidget()->metaObject()->className() << " "
                << qobject_cast<QPushButton*>(QApplication::focusWidget());
        }
        // One more Tab must leave the row for the field below, which shows that no further stop
        // lies between them.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), below);
    }
}
