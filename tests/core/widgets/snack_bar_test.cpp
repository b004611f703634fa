#include "core/platform/platform.h"
#include "core/widgets/snack_bar.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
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
};
} // namespace

// The export's messages: "Generating…" for a second, then the outcome behind it; a success waits for
// its "OK", a failure goes after the usual four seconds.
TEST_F(SnackBarQueueTest, QueuedMessagesWaitTheirTurnAndOneWithAnActionStaysUntilClosed) {
    SnackBar::enqueue(child, {QStringLiteral("Generating CSV export..."), SnackBar::Kind::info, 1000, {}});
    SnackBar::enqueue(child, {QStringLiteral("Report saved"), SnackBar::Kind::success, SnackBar::untilClosed,
                              QStringLiteral("OK")});
    SnackBar::enqueue(
        child,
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
