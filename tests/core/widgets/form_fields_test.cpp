/*
 * Checks the shared form controls as a user meets them: text fields with actions, locks, messages
 * and several lines, the drop-down, the switch and the avatar badge. Widgets are shown, then
 * clicked and typed into, and the results are read back through the controls. Colours and shapes
 * are checked on grabbed or painted images. Tests that change the application's theme return it to
 * light at the end.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/avatar.h"
#include "core/widgets/form_dropdown_field.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/toggle_switch.h"
#include "support/colour_contrast.h"
#include "support/platform_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
class FormFieldsTest : public PlatformFixture {};

// QLineEdit shows an added action as a tool button of its own making. Finding that button by its
// default action lets a test click it as a user would; null means that the action has no button.
QToolButton* buttonOf(QLineEdit* line, QAction* action) {
    for (QToolButton* button : line->findChildren<QToolButton*>()) {
        if (button->defaultAction() == action)
            return button;
    }
    return nullptr;
}
} // namespace

TEST_F(FormFieldsTest, TextFieldAroundTheCallersEditorWithATrailingActionThatFillsIt) {
    // Created without a parent because the field takes it over, as the parent check below shows.
    // The validator belongs to the editor and goes with it.
    auto* digits = new QLineEdit;
    digits->setValidator(new QIntValidator(0, 999, digits));
    FormTextField code("Warehouse Code", "qr_code", digits);
    QAction* refresh = code.addTrailingAction("refresh", "Auto-generate Code");
    QObject::connect(refresh, &QAction::triggered, &code, [&] { code.setText("042"); });
    code.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&code));
    EXPECT_EQ(code.lineEdit(), digits);
    EXPECT_EQ(code.editor(), digits);
    EXPECT_EQ(digits->parentWidget(), &code);

    // The validator refuses the letter as it is typed, so "12a3" leaves "123".
    QTest::keyClicks(digits, "12a3");
    EXPECT_EQ(code.text(), "123") << "the caller's editor keeps its own rules";
    QToolButton* button = buttonOf(digits, refresh);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Auto-generate Code");
    // The click goes through the action's triggered signal to the lambda above, which replaces
    // "123" with "042".
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(code.text(), "042");
}

TEST_F(FormFieldsTest, ALockedFieldRefusesTypingAndItsActionsAndTheErrorHidesTheHelperLine) {
    FormTextField batch("Batch Number", "tag");
    QAction* suggest = batch.addTrailingAction("refresh", "Suggest");
    batch.setText("BATCH-001");
    batch.setHelperText("Set when the batch was created");
    batch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&batch));

    batch.setLocked(true, "Batch number and expiry cannot be changed here");
    EXPECT_TRUE(batch.isLocked());
    batch.lineEdit()->setFocus();
    // Adding and deleting are tried apart, since a lock could stop one and let the other through.
    QTest::keyClicks(batch.lineEdit(), "X");
    QTest::keyClick(batch.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(batch.text(), "BATCH-001");
    EXPECT_FALSE(suggest->isEnabled()) << "a locked field offers no way to change its value";

    batch.setLocked(false);
    EXPECT_TRUE(suggest->isEnabled());
    // Moves the cursor to the end first, so the digit is appended: "BATCH-001" becomes
    // "BATCH-0012".
    QTest::keyClick(batch.lineEdit(), Qt::Key_End);
    QTest::keyClicks(batch.lineEdit(), "2");
    EXPECT_EQ(batch.text(), "BATCH-0012");

    const QLabel* helper = nullptr;
    // The label is found by its text and the pointer is kept, so the checks below expect it to be
    // hidden and shown again, not rebuilt.
    for (const QLabel* label : batch.findChildren<QLabel*>()) {
        if (label->text() == "Set when the batch was created")
            helper = label;
    }
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->isVisible());
    batch.setError("Batch number is required");
    EXPECT_FALSE(helper->isVisible()) << "the message under the field replaces the helper line";
    // An empty message clears the error and brings the helper line back.
    batch.setError({});
    EXPECT_TRUE(helper->isVisible());

    FormTextField name("Category Name *", "category");
    // Blanks alone count as empty, while " Dairy " passes with its blanks. The passing row comes
    // last, so it also proves that success removes the message left by the rows before it.
    const struct {
        QString text;
        bool passes;
    } cases[] = {{"", false}, {"   ", false}, {" Dairy ", true}};
    for (const auto& c : cases) {
        name.setText(c.text);
        EXPECT_EQ(name.require("Please enter category name"), c.passes) << c.text.toStdString();
        EXPECT_EQ(name.error(), c.passes ? QString() : "Please enter category name");
    }
    // Works like require but with a condition worked out by the caller: false is handed back and
    // the message is set.
    EXPECT_FALSE(name.check(false, "Cost >= 0"));
    EXPECT_EQ(name.error(), "Cost >= 0");
}

TEST_F(FormFieldsTest, DropdownReportsOnlyTheUsersChoiceAndFallsBackToTheFirstEntry) {
    FormDropdownField category("Category");
    // Attached before any entries are set, so a signal sent by setChoices or setCurrentValue would
    // be counted.
    QSignalSpy chosen(&category, &FormDropdownField::valueChosen);
    QSignalSpy add(&category, &FormDropdownField::addRequested);
    category.setChoices({{"Unassigned", QVariant()}, {"Dairy", "Dairy"}, {"<b>Grains</b>", "<b>Grains</b>"}},
                        "Dairy");
    EXPECT_EQ(category.currentValue(), QVariant("Dairy"));

    // An unknown value is reported with false, and the box falls back to its first entry instead
    // of keeping "Dairy".
    EXPECT_FALSE(category.setCurrentValue("Snacks")) << "a name no entry carries";
    EXPECT_EQ(category.comboBox()->currentText(), "Unassigned");
    category.setChoices({{"Unassigned", QVariant()}, {"Snacks", "Snacks"}}, "Snacks");
    EXPECT_EQ(category.currentValue(), QVariant("Snacks"));
    EXPECT_EQ(chosen.count(), 0) << "setting entries from the code is no choice of the user";

    category.setAddButton("add", "Add New Category");
    category.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&category));
    category.comboBox()->setFocus();
    // "Snacks" is the second entry, so one press moves up to "Unassigned" and counts as the user's
    // first choice.
    QTest::keyClick(category.comboBox(), Qt::Key_Up);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_FALSE(chosen.at(0).at(0).isValid()) << "\"Unassigned\" carries no value";
    ASSERT_NE(category.addButton(), nullptr);
    EXPECT_EQ(category.addButton()->toolTip(), "Add New Category");
    QTest::mouseClick(category.addButton(), Qt::LeftButton);
    EXPECT_EQ(add.count(), 1);

    category.setError("Choose a category");
    EXPECT_EQ(category.error(), "Choose a category");
    category.setLabel("Filter Category");
    EXPECT_EQ(category.label(), "Filter Category");

    // With no entries the value is an invalid QVariant, and there is no add button until one is
    // asked for.
    FormDropdownField empty("Unit");
    EXPECT_FALSE(empty.currentValue().isValid());
    EXPECT_EQ(empty.addButton(), nullptr);
}

TEST_F(FormFieldsTest, ToggleSwitchRowTogglesByAClickAnywhereAndByTheSpaceBar) {
    ToggleSwitch active("Active Status");
    active.setSubtitle("Godown is enabled for stock allocation");
    active.setChecked(true);
    // Made 100 pixels wider than it needs, so that a click near the left edge lands well away from
    // the switch at the right.
    active.resize(active.sizeHint().width() + 100, active.sizeHint().height());
    active.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&active));
    EXPECT_GE(active.sizeHint().height(), 2 * active.fontMetrics().height()) << "title and subtitle";

    // Attached after setChecked, so the count of two stands for one click and one press of the
    // space bar.
    QSignalSpy toggled(&active, &ToggleSwitch::toggled);
    QTest::mouseClick(&active, Qt::LeftButton, {}, QPoint(5, active.height() / 2));
    EXPECT_FALSE(active.isChecked()) << "a click on the title toggles too";
    active.setFocus();
    QTest::keyClick(&active, Qt::Key_Space);
    EXPECT_TRUE(active.isChecked());
    EXPECT_EQ(toggled.count(), 2);

    ToggleSwitch bare;
    EXPECT_EQ(bare.sizeHint(), bare.minimumSizeHint());
}

// The knob stands out from its track, off and on, in both themes (off in the dark theme it once
// matched the track, so an off switch showed only its ring).
TEST_F(FormFieldsTest, ASwitchShowsItsKnobOffAndOnInBothThemes) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        for (const bool on : {false, true}) {
            const QString shot = QStringLiteral("switch_%1_%2")
                                     .arg(mode == ThemeMode::dark ? "dark" : "light", on ? "on" : "off");
            SCOPED_TRACE(shot.toStdString());
            QWidget window;
            auto* row = new QVBoxLayout(&window);
            auto* toggle = new ToggleSwitch;
            row->addWidget(toggle);
            toggle->setChecked(on);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Taken from the widget itself, so the points below are in the widget's own
            // coordinates.
            const QImage picture = toggle->grab().toImage();
            picture.save(QStringLiteral(RETAIL_BINARY_DIR "/screenshots/") + shot + QStringLiteral(".png"));
            // The knob sits at one end of the 44 by 24 track at the right, the free end at the other.
            const int top = (toggle->height() - 24) / 2;
            // The track ends 2 pixels from the right edge: in a widget 100 wide it starts at 54.
            const int left = toggle->width() - 2 - 44;
            // The knob's middle lies 12 pixels from either end of the track. With the track
            // starting at 54, that is 66 when off and 86 when on.
            const QPoint knob(on ? left + 32 : left + 12, top + 12);
            // Samples the bare track near the end the knob has left: 88 when off and 64 when on,
            // with the same start.
            const QPoint track(on ? left + 10 : left + 34, top + 12);
            EXPECT_GE(contrastRatio(picture.pixelColor(knob), picture.pixelColor(track)), 3.0)
                << picture.pixelColor(knob).name().toStdString() << " on "
                << picture.pixelColor(track).name().toStdString();
        }
    }
    AppTheme::apply(*qApp, ThemeMode::light);
}

TEST_F(FormFieldsTest, AvatarInitialsAndPaintedBadge) {
    // Leading blanks are skipped, the letter is made upper case even with an accent, and a blank
    // name gives the fallback. The emoji takes two QChar units, so taking the first unit alone
    // would break it.
    const struct {
        QString name;
        QString initial;
    } cases[] = {{"rice", "R"}, {"  basmati ", "B"}, {"", "?"},
                 {"   ", "?"},  {"éclair", "É"},     {"😀 Toys", "😀"}};
    for (const auto& c : cases)
        EXPECT_EQ(Avatar::initial(c.name, "?"), c.initial) << c.name.toStdString();

    // Has an alpha channel and starts out transparent, so pixels the badge does not touch can be
    // told from painted ones.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Avatar::paint(painter, image.rect(),
                  {Avatar::Shape::circle, {}, "Kilogram", QColor(Qt::blue), QColor(Qt::white)});
    painter.end();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "a circle leaves the corners free";
    // Halfway down and close to the left edge: inside the circle but clear of the text.
    EXPECT_EQ(image.pixelColor(3, 20), QColor(Qt::blue));
    bool drewText = false;
    // Scans the middle row. The blue ground has no red in it, so a high red value can come only
    // from the white text.
    for (int x = 0; x < 40; ++x)
        drewText = drewText || image.pixelColor(x, 20).red() > 200;
    EXPECT_TRUE(drewText) << "a long text is shrunk into the badge";
}

// Tab selects all, which leaves a narrow box showing the end of a long text; once the focus moves on
// the box shows the text from its start, so "PUR-20260315-1000" never reads "R-20260315-1000".
TEST_F(FormFieldsTest, ALongTextShowsItsStartOnceTheFocusMovesOn) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* supplier = new FormTextField("Supplier", "store");
    auto* number = new FormTextField("Supplier Inv #", "receipt");
    auto* payment = new FormTextField("Payment", "payments");
    // Added in this order so that Tab goes from the supplier to the number and on to the payment.
    for (FormTextField* field : {supplier, number, payment})
        layout->addWidget(field);
    // Too narrow for the 17 characters below, so part of the text is out of sight.
    number->lineEdit()->setFixedWidth(90);
    number->setText("PUR-20260315-1000");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    supplier->lineEdit()->setFocus();

    QTest::keyClick(supplier->lineEdit(), Qt::Key_Tab);
    ASSERT_TRUE(number->lineEdit()->hasFocus());
    EXPECT_EQ(number->lineEdit()->selectedText(), "PUR-20260315-1000");
    QTest::keyClick(number->lineEdit(), Qt::Key_Tab);
    ASSERT_TRUE(payment->lineEdit()->hasFocus());
    // A cursor at 0 scrolls the box back to its start; the text itself must stay as it was.
    EXPECT_EQ(number->lineEdit()->cursorPosition(), 0);
    EXPECT_EQ(number->text(), "PUR-20260315-1000");
}

// A box of several lines shows as many lines as it is made for, with the theme's padding around them:
// a two-line note ("Cheque 104422", then the bank) reads whole, with nothing scrolled out of sight.
TEST_F(FormFieldsTest, ABoxOfSeveralLinesShowsThemAllInsideTheThemesPadding) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(*qApp, mode);
        for (const int lines : {2, 3}) {
            SCOPED_TRACE(lines);
            FormTextField note("Remarks / Transaction Note", "notes", FormTextField::Kind::multiLine);
            note.setVisibleLines(lines);
            QStringList text;
            for (int i = 1; i <= lines; ++i)
                text << QStringLiteral("Line %1 of the note").arg(i);
            note.setText(text.join(QLatin1Char('\n')));
            // Takes the height the field asks for after the number of lines is set, so a size hint
            // that is too small shows up as scrolling.
            note.resize(420, note.sizeHint().height());
            note.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&note));
            auto* box = qobject_cast<QPlainTextEdit*>(note.editor());
            ASSERT_NE(box, nullptr);
            // A scroll range of zero means that the whole text fits in the box.
            EXPECT_EQ(box->verticalScrollBar()->maximum(), 0)
                << "a line is scrolled out of a box " << box->height() << " pixels high";
        }
    }
    AppTheme::apply(*qApp, ThemeMode::light);
}
