/*
 * Drives the number, quantity and search inputs through simulated keys, clicks and pastes, then
 * checks the text shown, the value read and the signals sent. The shared fixture sets the light
 * theme and hosts a widget in a real active window, since key handling depends on focus. Typed
 * text arrives one key at a time and a paste arrives in one piece, so the same characters can end
 * differently. Widgets made with `new` are handed to the window through its layout, while those on
 * the stack are tested without being shown.
 */
#include "core/theme/app_theme.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"
#include "core/widgets/quantity_stepper.h"
#include "core/widgets/search_field.h"
#include "support/platform_fixture.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {
class InputFieldsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        AppTheme::apply(*qApp, ThemeMode::light);
    }
    // Shows `widget` in an active window and gives `focus` the keyboard.
    void showWithFocus(QWidget* widget, QWidget* focus) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // The layout reparents `widget` to the window, which owns it from here on.
        layout->addWidget(widget);
        window->resize(360, 120);
        window->show();
        window->activateWindow();
        // Keyboard focus takes effect only in an active window, so the wait has to come before
        // setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        focus->setFocus();
        QApplication::processEvents();
    }
    std::unique_ptr<QWidget> window;
};
} // namespace

// Each refused key is dropped on its own and the rest are kept: "1e5" loses the "e" and leaves
// "15", and "1.2.3" loses its second point and leaves "1.23". Extra decimals are dropped rather
// than rounded, so "12.345" stops at 12.34.
TEST_F(InputFieldsTest, NumberFieldTakesOnlyStrictNumbers) {
    const struct {
        NumberField::Kind kind;
        const char* typed;
        const char* shown;
        std::optional<double> value;
    } cases[] = {
        {NumberField::Kind::money, "nan", "", std::nullopt},
        {NumberField::Kind::money, "inf", "", std::nullopt},
        {NumberField::Kind::money, "1e5", "15", 15.0},
        {NumberField::Kind::money, "1,000", "1000", 1000.0},
        {NumberField::Kind::money, "12.345", "12.34", 12.34},
        {NumberField::Kind::money, "-5", "-5", std::nullopt}, // kept as typed and refused, never 5
        {NumberField::Kind::money, "1.2.3", "1.23", 1.23},
        {NumberField::Kind::money, ".", ".", std::nullopt},
        {NumberField::Kind::percentage, "18", "18", 18.0},
        {NumberField::Kind::percentage, "150", "150", std::nullopt}, // shown, but above 100
        {NumberField::Kind::quantity, "2.5005", "2.500", 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* field = new NumberField(c.kind);
        showWithFocus(field, field);
        QSignalSpy edited(field, &NumberField::edited);
        QTest::keyClicks(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(field->value(), c.value);
        // Empty text has no value yet is not invalid, as after "nan", where no key was accepted. A
        // lone "." is text without a value, so it is.
        EXPECT_EQ(field->property("invalid").toBool(), !field->text().isEmpty() && !c.value);
        // The spy can be empty when no key was accepted, and last() needs at least one entry. When
        // there are entries, the last must carry the same value the field reports.
        if (!edited.isEmpty()) {
            EXPECT_EQ(edited.last().at(0).value<std::optional<double>>(), c.value);
        }
    }
}

// "-50" typed where no negative number belongs stays as typed, reads as nothing and says why, in the
// field's tooltip and under it in a form; it never becomes 50.
TEST_F(InputFieldsTest, NumberFieldRefusesAMinusSignWithAMessage) {
    const struct {
        NumberField::Kind kind;
        const char* message;
    } kinds[] = {
        {NumberField::Kind::money, "The amount cannot be negative: remove the minus sign."},
        {NumberField::Kind::percentage, "The percentage cannot be negative: remove the minus sign."},
        {NumberField::Kind::quantity, "The quantity cannot be negative: remove the minus sign."},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.message);
        auto* field = new NumberField(k.kind);
        auto* form = new FormTextField(QStringLiteral("Paid"), QStringLiteral("payments"), field);
        showWithFocus(form, field);
        QSignalSpy problems(field, &NumberField::problemChanged);
        QTest::keyClicks(field, QStringLiteral("-50"));
        EXPECT_EQ(field->text(), QStringLiteral("-50"));
        EXPECT_EQ(field->value(), std::nullopt);
        EXPECT_TRUE(field->property("invalid").toBool());
        EXPECT_EQ(field->problem(), QString::fromUtf8(k.message));
        EXPECT_EQ(field->toolTip(), QString::fromUtf8(k.message));
        EXPECT_EQ(form->error(), QString::fromUtf8(k.message));
        // The "-" raises the message, and the "5" and "0" after it leave it unchanged, so no
        // second signal is sent.
        EXPECT_EQ(problems.count(), 1) << "said once, when the minus sign came";
        // Home and Delete take out just the minus sign, leaving "50", which must clear the message
        // in both field and form.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Delete);
        EXPECT_EQ(field->value(), 50.0);
        EXPECT_TRUE(field->problem().isEmpty());
        EXPECT_TRUE(form->error().isEmpty());
    }
    // Where the range has negative numbers, a minus sign is a number's.
    NumberField signed_(NumberField::Kind::money);
    signed_.setRange(-100, 100);
    signed_.insert(QStringLiteral("-50"));
    EXPECT_EQ(signed_.value(), -50.0);
    EXPECT_TRUE(signed_.problem().isEmpty());
}

// insert() offers the whole string at once, as a paste does. "1e5" therefore leaves nothing here,
// whereas typed key by key it leaves "15".
TEST_F(InputFieldsTest, NumberFieldRefusesAPastedMalformedNumberWhole) {
    NumberField field(NumberField::Kind::money);
    for (const char* pasted : {"1,000", "1e5", "nan", "₹100"}) {
        // Starting from empty keeps one case's text from affecting whether the next is accepted.
        field.clear();
        field.insert(QString::fromUtf8(pasted));
        EXPECT_EQ(field.text(), QString()) << pasted;
    }
    // The range must admit negatives before the insert, or the minus sign would be refused.
    field.setRange(-1000, 1000);
    field.insert(QStringLiteral("-250.5"));
    EXPECT_EQ(field.value(), -250.5);
    // Text set from code is formatted by kind: money is padded to two decimals, while a quantity
    // drops trailing zeros, so 3 shows as "3".
    field.setValue(1250);
    EXPECT_EQ(field.text(), QStringLiteral("1250.00"));
    NumberField quantity(NumberField::Kind::quantity);
    quantity.setValue(2.5);
    EXPECT_EQ(quantity.text(), QStringLiteral("2.5"));
    quantity.setValue(3);
    EXPECT_EQ(quantity.text(), QStringLiteral("3"));
}

TEST_F(InputFieldsTest, QuantityStepperStepsTypesAndStaysInItsRange) {
    auto* stepper = new QuantityStepper;
    stepper->setRange(1, 5);
    stepper->setValue(2);
    showWithFocus(stepper, stepper->field());
    // The spy starts after the range and value are set, so it counts only the user's steps: 2 to 3
    // by click, then 4 and 5 by key. The third Up adds no signal.
    QSignalSpy changed(stepper, &QuantityStepper::valueChanged);

    QTest::mouseClick(stepper->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(stepper->value(), 3);
    QTest::keyClick(stepper->field(), Qt::Key_Up);
    QTest::keyClick(stepper->field(), Qt::Key_Up);
    QTest::keyClick(stepper->field(), Qt::Key_Up); // at the top: no change
    EXPECT_EQ(stepper->value(), 5);
    EXPECT_FALSE(stepper->increaseButton()->isEnabled());
    EXPECT_EQ(stepper->field()->text(), QStringLiteral("5"));
    EXPECT_EQ(changed.size(), 3);

    // A typed quantity counts once it is in range; unfinished text goes back on leaving the field.
    stepper->field()->selectAll();
    QTest::keyClicks(stepper->field(), QStringLiteral("1.5"));
    EXPECT_EQ(stepper->value(), 1.5);
    QTest::keyClick(stepper->field(), Qt::Key_Up);
    EXPECT_EQ(stepper->value(), 2); // onto the next whole step
    stepper->field()->selectAll();
    QTest::keyClicks(stepper->field(), QStringLiteral("9"));
    // 9 is above the maximum of 5, so the value stays at 2 while the field still holds the typed
    // text. Return then puts "2" back.
    EXPECT_EQ(stepper->value(), 2);
    QTest::keyClick(stepper->field(), Qt::Key_Return);
    EXPECT_EQ(stepper->field()->text(), QStringLiteral("2"));
    QTest::mouseClick(stepper->decreaseButton(), Qt::LeftButton);
    EXPECT_EQ(stepper->value(), 1);
    EXPECT_FALSE(stepper->decreaseButton()->isEnabled());
    EXPECT_EQ(changed.last().at(0).toDouble(), 1.0);
}

TEST_F(InputFieldsTest, SearchFieldWritesEveryKeystrokeAndFollowsTheHolderOnShow) {
    QString holderQuery = QStringLiteral("old");
    QStringList writes;
    auto* field = new SearchField(QStringLiteral("Search products..."));
    // Both callbacks capture the locals by reference, so the test sees what the field reads and
    // writes. Binding precedes showing because the reset happens on show.
    field->bind([&] { return holderQuery; },
                [&](const QString& text) {
                    holderQuery = text;
                    writes.append(text);
                },
                SearchField::OnShow::resetHolderQuery);
    showWithFocus(field, field);
    // Shown: the holder's old search is reset, so nothing filters out of sight.
    EXPECT_EQ(holderQuery, QString());
    // One write of an empty string, not an empty list: the reset goes through the same callback as
    // typing.
    EXPECT_EQ(writes, QStringList{QString()});
    EXPECT_FALSE(field->clearAction()->isVisible());

    QTest::keyClicks(field, QStringLiteral("ric"));
    EXPECT_EQ(writes, (QStringList{QString(), "r", "ri", "ric"}));
    EXPECT_TRUE(field->clearAction()->isVisible());
    field->clearAction()->trigger();
    EXPECT_EQ(holderQuery, QString());
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(field->clearAction()->isVisible());

    // Bound to show the holder's text instead: it appears on the next show.
    holderQuery = QStringLiteral("dal");
    // Binding again replaces the earlier callbacks. The field is already visible, so "dal" has to
    // appear straight from bind(), without waiting for another show.
    field->bind([&] { return holderQuery; }, [&](const QString& text) { holderQuery = text; },
                SearchField::OnShow::showHolderQuery);
    EXPECT_EQ(field->text(), QStringLiteral("dal"));
    // The holder's text changes while the window is hidden, so "atta" can reach the field only by
    // being read again on show.
    window->hide();
    holderQuery = QStringLiteral("atta");
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("atta"));
}
