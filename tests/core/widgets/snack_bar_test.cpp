#include "core/platform/platform.h"
#include "core/widgets/snack_bar.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {
class SnackBarQueueTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Platform::setTimers(&timers);
        window.resize(800, 600);
        child = new QWidget(&window);
        other = new QWidget(&window);
        window.show();
    }
    void TearDown() override {
        Platform::setTimers(nullptr);
        PlatformFixture::TearDown();
    }
    void advance(qint64 ms) {
        timers.advanceMs(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString shownText() const {
        const SnackBar* bar = SnackBar::current(&window);
        return bar ? bar->message() : QString();
    }

    FakeTimerService timers{clock};
    QWidget window;
    QWidget* child = nullptr;
    QWidget* other = nullptr;
};
} // namespace

// The export's messages: "Generating…" for a second, then the outcome behind it; a success waits for
// its "OK", a failure (another section's) goes after the usual four seconds.
TEST_F(SnackBarQueueTest, QueuedMessagesWaitTheirTurnAndOneWithAnActionStaysUntilClosed) {
    SnackBar::enqueue(child, {QStringLiteral("Generating CSV export..."), SnackBar::Kind::info, 1000, {}});
    SnackBar::enqueue(child, {QStringLiteral("Report saved"), SnackBar::Kind::success, SnackBar::untilClosed,
                              QStringLiteral("OK")});
    SnackBar::enqueue(
        other,
        {QStringLiteral("Failed to export report to CSV: disk full"), SnackBar::Kind::failure, 4000, {}});
    EXPECT_EQ(shownText(), QStringLiteral("Generating CSV export..."));
    EXPECT_EQ(SnackBar::current(&window)->actionButton(), nullptr);

    advance(999);
    EXPECT_EQ(shownText(), QStringLiteral("Generating CSV export..."));
    advance(1);
    EXPECT_EQ(shownText(), QStringLiteral("Report saved"));
    SnackBar* saved = SnackBar::current(&window);
    EXPECT_EQ(saved->kind(), SnackBar::Kind::success);
    ASSERT_NE(saved->actionButton(), nullptr);
    EXPECT_EQ(saved->actionButton()->text(), QStringLiteral("OK"));

    advance(60 * 60 * 1000);
    EXPECT_EQ(shownText(), QStringLiteral("Report saved")) << "it stays until closed";
    QTest::mouseClick(saved->actionButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownText(), QStringLiteral("Failed to export report to CSV: disk full"));

    advance(4000);
    EXPECT_EQ(SnackBar::current(&window), nullptr);
}

TEST_F(SnackBarQueueTest, AShownMessageReplacesTheBarButNotWhatWaitsBehindIt) {
    SnackBar::enqueue(child, {QStringLiteral("first"), SnackBar::Kind::info, 1000, {}});
    SnackBar::enqueue(child, {QStringLiteral("waiting"), SnackBar::Kind::info, 1000, {}});
    QPointer<SnackBar> first = SnackBar::current(&window);
    SnackBar::show(child, QStringLiteral("now"), SnackBar::Kind::failure, 2000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(shownText(), QStringLiteral("now"));
    advance(1000);
    EXPECT_EQ(shownText(), QStringLiteral("now")) << "the replaced bar's timer no longer counts";
    advance(1000);
    EXPECT_EQ(shownText(), QStringLiteral("waiting"));
}

// A dialog's bar and its window's bar would lie on each other at the bottom: one bar is on screen in
// the whole program, and a dialog that closes with its bar hands on what waits behind it.
TEST_F(SnackBarQueueTest, OneBarIsOnScreenAcrossWindowsAndAClosingDialogHandsItsQueueOn) {
    const auto barsOnScreen = [] {
        int count = 0;
        for (QWidget* topLevel : QApplication::topLevelWidgets())
            for (const SnackBar* bar : topLevel->findChildren<SnackBar*>(Qt::FindDirectChildrenOnly))
                count += bar->isVisible() ? 1 : 0;
        return count;
    };
    auto* dialog = new QDialog(&window);
    dialog->resize(400, 300);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    SnackBar::show(child, QStringLiteral("saved"), SnackBar::Kind::success, 4000);
    SnackBar::show(dialog, QStringLiteral("price missing"), SnackBar::Kind::failure, 4000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(barsOnScreen(), 1);
    EXPECT_EQ(SnackBar::current(&window), nullptr);
    ASSERT_NE(SnackBar::current(dialog), nullptr);
    EXPECT_EQ(SnackBar::current(dialog)->message(), QStringLiteral("price missing"));

    // Queued over the window behind the dialog's bar, which goes with its dialog.
    SnackBar::enqueue(child, {QStringLiteral("stock updated"), SnackBar::Kind::info, 3000, {}});
    EXPECT_EQ(barsOnScreen(), 1);
    EXPECT_EQ(shownText(), QString());
    delete dialog;
    QCoreApplication::processEvents();
    EXPECT_EQ(shownText(), QStringLiteral("stock updated"));
    EXPECT_EQ(barsOnScreen(), 1);
    advance(3000);
    EXPECT_EQ(barsOnScreen(), 0) << "it leaves by itself";
}

// Moving to another screen discards the page: its bar goes at once, and a message that waited for it
// is dropped, while one for the window itself still comes.
TEST_F(SnackBarQueueTest, ABarShownForAPageLeavesWithThePage) {
    auto* page = new QWidget(&window);
    auto* section = new QWidget(page);
    SnackBar::show(section, QStringLiteral("Report exported"), SnackBar::Kind::success, 4000);
    SnackBar::enqueue(page, {QStringLiteral("for the page"), SnackBar::Kind::info, 3000, {}});
    SnackBar::enqueue(&window, {QStringLiteral("for the window"), SnackBar::Kind::info, 3000, {}});
    ASSERT_EQ(shownText(), QStringLiteral("Report exported"));
    QPointer<SnackBar> exported = SnackBar::current(&window);
    delete page;
    EXPECT_FALSE(exported && exported->isVisible()) << "it goes with the page";
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(exported, nullptr);
    EXPECT_EQ(shownText(), QStringLiteral("for the window"));

    // A bar for the window itself stays while its widgets come and go.
    auto* other = new QWidget(&window);
    delete other;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownText(), QStringLiteral("for the window"));
}

// Choosing another report hides the one shown: the bar shown for it leaves, and what waited for it
// is dropped, while the window's own message still comes. A window hidden and shown again takes its
// pages along without leaving them.
TEST_F(SnackBarQueueTest, ABarShownForAPageLeavesWhenThePageIsLeft) {
    auto* stack = new QStackedWidget(&window);
    auto* gstr1 = new QWidget;
    auto* gstr3b = new QWidget;
    stack->addWidget(gstr1);
    stack->addWidget(gstr3b);
    stack->show();
    SnackBar::enqueue(gstr1, {QStringLiteral("Generating CSV export..."), SnackBar::Kind::info, 1000, {}});
    SnackBar::enqueue(gstr1, {QStringLiteral("Report saved"), SnackBar::Kind::success, SnackBar::untilClosed,
                              QStringLiteral("OK")});
    SnackBar::enqueue(&window, {QStringLiteral("for the window"), SnackBar::Kind::info, 3000, {}});
    ASSERT_EQ(shownText(), QStringLiteral("Generating CSV export..."));
    QPointer<SnackBar> generating = SnackBar::current(&window);
    stack->setCurrentWidget(gstr3b);
    EXPECT_FALSE(generating && generating->isVisible()) << "it goes with its page";
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(generating, nullptr);
    EXPECT_EQ(shownText(), QStringLiteral("for the window")) << "the page's saved message went with it";
    advance(3000);
    EXPECT_EQ(SnackBar::current(&window), nullptr);

    // Left while it waited for its "OK".
    SnackBar::enqueue(gstr3b, {QStringLiteral("Report saved"), SnackBar::Kind::success, SnackBar::untilClosed,
                               QStringLiteral("OK")});
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    ASSERT_NE(SnackBar::current(&window), nullptr) << "the window came back with its page";
    EXPECT_TRUE(SnackBar::current(&window)->isVisible());
    stack->setCurrentWidget(gstr1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SnackBar::current(&window), nullptr);
}

// Six exports leave one "saved" bar, not six that come one after another: a widget's newer message
// takes the place of its older one, whether that one waits on screen for its "OK" or in the line,
// and keeps the line's order; one on screen for a moment keeps its moment.
TEST_F(SnackBarQueueTest, AWidgetsNewerMessageTakesThePlaceOfItsOlderOne) {
    const auto exportFrom = [](QWidget* page, const QString& file) {
        SnackBar::enqueue(page, {QStringLiteral("Generating CSV export..."), SnackBar::Kind::info, 1000, {}});
        SnackBar::enqueue(page, {QStringLiteral("Report saved to ") + file, SnackBar::Kind::success,
                                 SnackBar::untilClosed, QStringLiteral("OK")});
    };
    const auto barsOnScreen = [this] {
        int count = 0;
        for (const SnackBar* bar : window.findChildren<SnackBar*>(Qt::FindDirectChildrenOnly))
            count += bar->isVisible() ? 1 : 0;
        return count;
    };
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        exportFrom(child, QStringLiteral("gstr1_%1.csv").arg(i));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownText(), QStringLiteral("Generating CSV export..."));
        EXPECT_EQ(barsOnScreen(), 1);
        advance(1000);
        EXPECT_EQ(shownText(), QStringLiteral("Report saved to gstr1_%1.csv").arg(i));
        EXPECT_EQ(barsOnScreen(), 1);
    }
    QTest::mouseClick(SnackBar::current(&window)->actionButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SnackBar::current(&window), nullptr) << "no older one waited behind it";

    // Two exports within the first one's second, another section's message between them.
    exportFrom(child, QStringLiteral("a.csv"));
    SnackBar::enqueue(other, {QStringLiteral("Stock updated"), SnackBar::Kind::info, 2000, {}});
    exportFrom(child, QStringLiteral("b.csv"));
    EXPECT_EQ(shownText(), QStringLiteral("Generating CSV export..."));
    advance(1000);
    EXPECT_EQ(shownText(), QStringLiteral("Report saved to b.csv"));
    QTest::mouseClick(SnackBar::current(&window)->actionButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownText(), QStringLiteral("Stock updated"));
    advance(2000);
    EXPECT_EQ(SnackBar::current(&window), nullptr);
}

// A field at the bottom of the window keeps its label, its input and its button in view: beside
// them when there is room at the bottom (the till's cart column at the right), else above them (a
// form across the whole width, its label over its input).
TEST_F(SnackBarQueueTest, ABarLeavesTheFieldsAtTheBottomOfItsWindowInView) {
    window.resize(1366, 768);
    QCoreApplication::processEvents();
    auto* column = new QWidget(&window);
    column->setGeometry(846, 0, 520, 768);
    auto* paidRow = new QWidget(column);
    paidRow->setGeometry(12, 580, 496, 44);
    auto* paidLabel = new QLabel(QStringLiteral("Paid Amount"), paidRow);
    paidLabel->setGeometry(0, 12, 90, 20);
    auto* paid = new QLineEdit(paidRow);
    paid->setGeometry(96, 0, 290, 44);
    auto* fullPaid = new QPushButton(QStringLiteral("Full Paid"), paidRow);
    fullPaid->setGeometry(392, 0, 104, 44);
    auto* checkout = new QPushButton(QStringLiteral("Complete Sale"), column);
    checkout->setGeometry(12, 712, 496, 44);
    column->show();
    const QList<QWidget*> cart{paidLabel, paid, fullPaid, checkout};
    const auto covered = [](const SnackBar* bar, const QList<QWidget*>& widgets) {
        QStringList names;
        for (const QWidget* widget : widgets)
            if (bar->geometry().intersects(
                    QRect(widget->mapTo(bar->parentWidget(), QPoint()), widget->size())))
                names << widget->metaObject()->className();
        return names.join(QLatin1Char(' ')).toStdString();
    };
    SnackBar* sync =
        SnackBar::show(child, QStringLiteral("Pull completed: 12 changes"), SnackBar::Kind::success);
    EXPECT_EQ(covered(sync, cart), "");
    EXPECT_EQ(sync->geometry().bottom(), window.height() - 16 - 1)
        << "it stays at the bottom, beside the cart";

    auto* form = new QWidget(&window);
    form->setGeometry(0, 600, 1366, 168);
    auto* label = new QLabel(QStringLiteral("Remarks"), form);
    label->setGeometry(16, 8, 1334, 20);
    auto* remarks = new QLineEdit(form);
    remarks->setGeometry(16, 32, 1334, 44);
    auto* lastLabel = new QLabel(QStringLiteral("Reference"), form);
    lastLabel->setGeometry(16, 84, 1334, 20);
    auto* reference = new QLineEdit(form);
    reference->setGeometry(16, 108, 1334, 44);
    form->show();
    SnackBar* saved = SnackBar::show(child, QStringLiteral("Saved"), SnackBar::Kind::success);
    EXPECT_EQ(covered(saved, cart + QList<QWidget*>{label, remarks, lastLabel, reference}), "");
    EXPECT_LT(saved->geometry().bottom(), form->y() + label->y()) << "above the form's first label";
}

// A dialog's message floats above its buttons, so "Print" and "Close" stay in reach while it shows;
// in a window with no button at the bottom it stays at the bottom.
TEST_F(SnackBarQueueTest, ABarNeverCoversTheButtonsAtTheBottomOfItsWindow) {
    QDialog dialog(&window);
    dialog.resize(540, 420);
    auto* column = new QVBoxLayout(&dialog);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    QList<QPushButton*> buttons;
    for (const char* label : {"Print Receipt", "New Sale", "Close"}) {
        buttons.append(new QPushButton(QString::fromLatin1(label), &dialog));
        row->addWidget(buttons.last());
    }
    column->addLayout(row);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const int width : {540, 360}) {
        SCOPED_TRACE(width);
        dialog.resize(width, 420);
        QCoreApplication::processEvents();
        SnackBar* bar = SnackBar::show(&dialog, QStringLiteral("Receipt saved to the documents folder"),
                                       SnackBar::Kind::success, 3000);
        ASSERT_NE(bar, nullptr);
        for (const QPushButton* button : buttons)
            EXPECT_FALSE(bar->geometry().intersects(button->geometry())) << button->text().toStdString();
        EXPECT_GE(bar->geometry().top(), 0);
    }
    SnackBar* plain = SnackBar::show(child, QStringLiteral("Saved"), SnackBar::Kind::success, 3000);
    EXPECT_EQ(plain->geometry().bottom(), window.height() - 16 - 1);
}
