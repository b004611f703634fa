#include "core/theme/app_theme.h"
#include "core/widgets/app_confirm_dialog.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/dialog_focus.h"
#include "core/widgets/field_note.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/form_text_field.h"
#include "core/widgets/number_field.h"
#include "core/widgets/responsive_dialog.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
class FormFocusTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        AppTheme::apply(*qApp, ThemeMode::light);
    }
    void TearDown() override {
        host.reset();
        PlatformFixture::TearDown();
    }
    void openHost(int height) {
        host = std::make_unique<QWidget>();
        host->resize(1000, height);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    // A sentence shown deep in a form reaches the dialog one layout level per pass of the event loop.
    static void settle() {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    // Whether `widget` is drawn whole inside the visible part of the scrolling area around it.
    static bool inView(const QWidget* widget, const QScrollArea* area) {
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        return area->viewport()->rect().contains(shown);
    }

    std::unique_ptr<QWidget> host;
};

// Adjust Stock's form in short: a quantity checked against the stock and a reason that must be given.
struct StockForm {
    QWidget* form = new QWidget;
    NumberField* quantity = new NumberField(NumberField::Kind::quantity);
    FormTextField* quantityBox = nullptr;
    FormTextField* reason = nullptr;

    explicit StockForm(int fillers) {
        auto* column = FormDialog::formColumn(form, 12);
        for (int i = 0; i < fillers; ++i)
            column->addWidget(
                new FormTextField(QStringLiteral("Note %1").arg(i + 1), QStringLiteral("notes")));
        quantityBox = new FormTextField(QStringLiteral("Adjustment Quantity *"), QStringLiteral("numbers"),
                                        quantity, form);
        column->addWidget(quantityBox);
        reason = new FormTextField(QStringLiteral("Reason *"), QStringLiteral("notes"));
        column->addWidget(reason);
    }
    bool check() const {
        const std::optional<double> typed = quantity->value();
        const bool quantityPasses = quantityBox->check(
            typed && *typed <= 32,
            QStringLiteral("Cannot remove more than current stock (32.0). Count the shelf again, or take "
                           "in the missing units first with an inward adjustment."));
        const bool reasonPasses = reason->require(QStringLiteral("Please enter a reason"));
        return quantityPasses && reasonPasses;
    }
};
} // namespace

// A refused check's sentence shows whole: the dialog grows by it while the window has room, and in a
// window too short for that the form scrolls to the refused field with its sentence. The keyboard goes
// to that field; the sentence goes as soon as the field is mended, and typing never brings a new one.
TEST_F(FormFocusTest, ARefusedSentenceShowsWholeAndGoesOnceItsFieldIsMended) {
    const struct {
        const char* window;
        int height;
        int fillers;
        bool grows;
    } cases[] = {{"room to grow", 760, 0, true}, {"a short window", 420, 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        openHost(c.height);
        StockForm parts(c.fillers);
        QPointer<FormDialog> dialog = new FormDialog(QStringLiteral("Adjust Inventory Stock"), parts.form,
                                                     QStringLiteral("Confirm"), 480, host.get());
        int submits = 0;
        dialog->setCheck([&] { return parts.check(); });
        dialog->setSubmit([&]() -> std::optional<QString> {
            ++submits;
            return std::nullopt;
        });
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* area = dialog->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        parts.quantity->setFocus();
        QTest::keyClicks(parts.quantity, "50");
        parts.reason->editor()->setFocus();
        QTest::keyClicks(parts.reason->editor(), "Damaged");
        settle();
        const int before = dialog->height();

        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(submits, 0);
        FieldNote* sentence = parts.quantityBox->findChildren<FieldNote*>().first();
        ASSERT_EQ(sentence->text(), parts.quantityBox->error());
        EXPECT_TRUE(sentence->isVisible());
        EXPECT_TRUE(inView(sentence, area)) << "the sentence is cut";
        EXPECT_EQ(QApplication::focusWidget(), parts.quantity) << "the keyboard is on the refused field";
        if (c.grows) {
            EXPECT_GT(dialog->height(), before) << "the dialog grew by the sentence";
            EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "nothing hides behind a scroll bar";
        } else {
            EXPECT_LE(dialog->frameGeometry().height(), c.height);
        }

        // Still over the stock: the sentence stays; mended: it goes, and the dialog gives the room back.
        parts.quantity->end(false);
        QTest::keyClicks(parts.quantity, "0");
        settle();
        EXPECT_FALSE(parts.quantityBox->error().isEmpty()) << "500 is still too many";
        const int refused = dialog->height();
        QTest::keyClick(parts.quantity, Qt::Key_Backspace);
        QTest::keyClick(parts.quantity, Qt::Key_Backspace);
        settle();
        ASSERT_EQ(parts.quantity->text(), QStringLiteral("5"));
        EXPECT_TRUE(parts.quantityBox->error().isEmpty());
        EXPECT_FALSE(sentence->isVisible());
        if (c.grows) {
            EXPECT_LT(dialog->height(), refused);
        }
        // Emptying the reason while typing says nothing yet; the next save does.
        parts.reason->editor()->setFocus();
        static_cast<QLineEdit*>(parts.reason->editor())->selectAll();
        QTest::keyClick(parts.reason->editor(), Qt::Key_Backspace);
        settle();
        EXPECT_TRUE(parts.reason->error().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), parts.reason->editor());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(parts.reason->error(), QStringLiteral("Please enter a reason"));
        EXPECT_EQ(submits, 0);

        if (c.grows) {
            const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
            QDir().mkpath(folder);
            parts.quantity->selectAll();
            QTest::keyClicks(parts.quantity, "50");
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            settle();
            EXPECT_TRUE(dialog->grab().save(folder + "/kit_form_refused_grown.png"));
        }
        dialog->markClean();
        dialog->reject();
        settle();
        delete dialog.data();
        host.reset();
    }
}

// In a form taller than its window, the field that takes the focus is in view with its label, whatever
// moved it there: Enter, Tab, Shift+Tab or the program.
TEST_F(FormFocusTest, TheFocusedFieldOfAScrolledFormIsInView) {
    openHost(420);
    auto* form = new QWidget;
    auto* column = FormDialog::formColumn(form, 12);
    QList<FormTextField*> fields;
    for (int i = 0; i < 12; ++i) {
        fields.append(new FormTextField(QStringLiteral("Field %1").arg(i + 1), QStringLiteral("notes")));
        column->addWidget(fields.last());
    }
    QPointer<FormDialog> dialog =
        new FormDialog(QStringLiteral("Add Product"), form, QStringLiteral("Save"), 480, host.get());
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* area = dialog->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "the form must scroll for this test";
    fields.first()->editor()->setFocus();
    settle();

    const struct {
        const char* mover;
        std::function<void()> move;
        FormTextField* lands;
    } moves[] = {
        {"Enter to the last field",
         [&] {
             for (int i = 0; i + 1 < fields.size(); ++i)
                 press(Qt::Key_Return);
         },
         fields.last()},
        {"the program, to the first", [&] { fields.first()->editor()->setFocus(Qt::OtherFocusReason); },
         fields.first()},
        {"Tab, seven times",
         [&] {
             for (int i = 0; i < 7; ++i)
                 press(Qt::Key_Tab);
         },
         fields.at(7)},
        {"the program, to the last", [&] { fields.last()->editor()->setFocus(Qt::OtherFocusReason); },
         fields.last()},
        {"Shift+Tab, ten times",
         [&] {
             for (int i = 0; i < 10; ++i)
                 press(Qt::Key_Tab, Qt::ShiftModifier);
         },
         fields.at(1)},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.mover);
        m.move();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), m.lands->editor());
        EXPECT_TRUE(inView(m.lands, area)) << "the field with its label is out of view";
    }
    dialog->reject();
    settle();
}

// When a dialog closes, the keyboard goes back to the control that opened it; when that control is
// disabled or hidden by then, to its page's first focus target; and a page whose work goes on in one
// place takes it there after every dialog, whoever opened it.
TEST_F(FormFocusTest, AClosedDialogGivesTheKeyboardBack) {
    openHost(760);
    const struct {
        const char* opener;
        bool returnsToProxy;
        std::function<void(QPushButton*)> meanwhile;
        bool toOpener;
    } cases[] = {
        {"opener still there", false, [](QPushButton*) {}, true},
        {"opener disabled by the dialog's work", false, [](QPushButton* b) { b->setEnabled(false); }, false},
        {"opener hidden by the dialog's work", false, [](QPushButton* b) { b->hide(); }, false},
        {"a page whose work goes on in its search", true, [](QPushButton*) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        auto* page = new QWidget(host.get());
        auto* column = new QVBoxLayout(page);
        auto* search = new QLineEdit(page);
        auto* opener = new QPushButton(QStringLiteral("Held (2)"), page);
        column->addWidget(search);
        column->addWidget(opener);
        page->setFocusProxy(search);
        if (c.returnsToProxy)
            DialogFocus::returnToFocusProxy(page);
        page->resize(host->size());
        page->show();
        opener->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), opener);

        auto* field = new QLineEdit;
        auto* dialog = new ResponsiveDialog(QStringLiteral("Held Bills"), field, {}, 480, host.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        settle();
        QTest::qWait(20);
        EXPECT_EQ(QApplication::focusWidget(), field);
        c.meanwhile(opener);
        dialog->accept();
        settle();
        // As a window manager does once the dialog has gone.
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), c.toOpener ? static_cast<QWidget*>(opener) : search);
        // What is typed next goes where the keyboard came back to.
        if (!c.toOpener) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("toor"));
            EXPECT_EQ(search->text(), QStringLiteral("toor"));
        }
        delete page;
    }
}

// Escape in a form with something typed asks "Discard changes?". Discard closes both, and the control
// that opened the form holds the keyboard in a window that is active again, though nothing activated
// it (no window manager here): Space on it opens the form once more. Cancel goes back to the field.
TEST_F(FormFocusTest, AfterDiscardTheFormsOpenerHoldsTheKeyboard) {
    for (const bool discard : {true, false}) {
        SCOPED_TRACE(discard ? "Discard" : "Cancel");
        openHost(760);
        auto* opener = new QPushButton(QStringLiteral("Edit Godown"), host.get());
        opener->show();
        QPointer<FormDialog> dialog;
        QLineEdit* field = nullptr;
        QObject::connect(opener, &QPushButton::clicked, host.get(), [&] {
            auto* form = new QWidget;
            field = new QLineEdit(form);
            FormDialog::formColumn(form, 12)->addWidget(field);
            dialog =
                new FormDialog(QStringLiteral("Edit Godown"), form, QStringLiteral("Save"), 480, host.get());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        });
        opener->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("Back store"));
        press(Qt::Key_Escape);

        AppConfirmDialog* question = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* asked = qobject_cast<AppConfirmDialog*>(top); asked && asked->isVisible())
                question = asked;
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(question));
        QWidget* answer = discard ? static_cast<QWidget*>(question->confirmButton())
                                  : question->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        for (int i = 0; i < 3 && QApplication::focusWidget() != answer; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), answer);
        press(Qt::Key_Space);
        QTest::qWait(20);
        settle();

        if (discard) {
            EXPECT_FALSE(dialog) << "the form is still open";
            EXPECT_EQ(QGuiApplication::focusWindow(), host->windowHandle()) << "no window has the keys";
            EXPECT_EQ(QApplication::focusWidget(), opener);
            press(Qt::Key_Space);
            EXPECT_TRUE(dialog && dialog->isVisible()) << "Space on the opener went nowhere";
        } else {
            ASSERT_TRUE(dialog && dialog->isVisible());
            EXPECT_EQ(QGuiApplication::focusWindow(), dialog->windowHandle());
            EXPECT_EQ(QApplication::focusWidget(), field);
            EXPECT_EQ(field->text(), QStringLiteral("Back store"));
        }
        if (dialog) {
            dialog->markClean();
            dialog->reject();
        }
        settle();
        host.reset();
    }
}
