#include "core/widgets/report_summary_fill_progress.h"

#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QCoroTask>
#include <QDate>
#include <QDir>
#include <QProgressDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Records each progress dialog as it is shown, with a picture of it, whether the window's thread had
// the file open yet, whether its size is fixed and whether it stands below its window's middle.
class ShownDialogs : public QObject {
public:
    struct Shown {
        QString label;
        int maximum;
        bool fileOpen;
        bool fixedSize;
        bool belowMiddle;
    };
    QList<Shown> shown;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            shown.append({dialog->labelText(), dialog->maximum(), DatabaseManager::openHandle() != nullptr,
                          dialog->minimumSize() == dialog->maximumSize(),
                          dialog->parentWidget() && dialog->geometry().center().y() >
                                                        dialog->parentWidget()->geometry().center().y()});
            const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
            QDir().mkpath(folder);
            dialog->grab().save(folder + QStringLiteral("/report_summary_fill_progress.png"));
        }
        return false;
    }
};

class ReportSummaryFillProgressTest : public PlatformFixture {};
} // namespace

// A start prepares the file on the database worker: the dialog shows while the window's thread has not
// yet opened the file (its event loop turns meanwhile), also for a file without bills that only lacks
// an index, and it is closed once the file is open.
TEST_F(ReportSummaryFillProgressTest, AStartShowsThePreparationFromItsFirstStepAndClosesItAtTheEnd) {
    const struct Case {
        const char* name;
        int days;
        const char* change;
        int steps;
    } cases[] = {
        {"summaries to fill", 45, "DROP TABLE derived_stale_sale_days", 0},
        {"no bills, one index missing", 0, "DROP INDEX derived_inventory_movements_restores", 1},
    };
    QWidget window;
    window.resize(1366, 768);
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto db = AppDatabase::instance().switchBusiness(QString::fromLatin1(c.name));
        for (int d = 0; d < c.days; ++d)
            db->execute(
                QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
                               "tax_amount) VALUES (?, ?, ?, 118, 100, 18)"),
                {QStringLiteral("S%1").arg(d), QStringLiteral("INV-%1").arg(d),
                 QDate(2025, 4, 1).addDays(d).toString(Qt::ISODate)});
        db->executeScript(QString::fromLatin1(c.change));
        AppDatabase::instance().close();
        db.reset();

        ShownDialogs dialogs;
        qApp->installEventFilter(&dialogs);
        ReportSummaryFillProgress::install();
        db = QCoro::waitFor(AppDatabase::instance().openBusiness(QString::fromLatin1(c.name)));
        QCoreApplication::processEvents();
        DerivedTables::setProgressHandler({});
        qApp->removeEventFilter(&dialogs);

        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown.first().label,
                  QStringLiteral("Preparing this shop's file for this version of the program..."));
        EXPECT_FALSE(dialogs.shown.first().fileOpen);
        // A resizable dialog gets the window manager's resize handle under its progress bar.
        EXPECT_TRUE(dialogs.shown.first().fixedSize);
        // At start-up the middle of the window holds the splash's name.
        EXPECT_TRUE(dialogs.shown.first().belowMiddle);
        if (c.steps > 0)
            EXPECT_EQ(dialogs.shown.first().maximum, c.steps);
        else
            EXPECT_GT(dialogs.shown.first().maximum, c.days);
        EXPECT_EQ(db->queryValue(QStringLiteral("SELECT COUNT(*) FROM derived_stale_sale_days")).toInteger(),
                  0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* widget : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QProgressDialog*>(widget) && widget->isVisible());
    }
}
