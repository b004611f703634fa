#include "core/widgets/report_summary_fill_progress.h"

#include "core/database/app_database.h"
#include "core/database/derived_tables.h"
#include "core/database/sql_connection.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QProgressDialog>

#include <gtest/gtest.h>

namespace {
// Records each progress dialog as it is shown, with a picture of it.
class ShownDialogs : public QObject {
public:
    struct Shown {
        QString label;
        int maximum;
    };
    QList<Shown> shown;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            shown.append({dialog->labelText(), dialog->maximum()});
            const QString folder = QStringLiteral(RETAIL_BINARY_DIR "/screenshots");
            QDir().mkpath(folder);
            dialog->grab().save(folder + QStringLiteral("/report_summary_fill_progress.png"));
        }
        return false;
    }
};

class ReportSummaryFillProgressTest : public PlatformFixture {};
} // namespace

TEST_F(ReportSummaryFillProgressTest, OpeningAFileWithoutSummariesShowsTheFillAndClosesItAtTheEnd) {
    auto db = AppDatabase::instance().database();
    for (int d = 0; d < 45; ++d)
        db->execute(
            QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, total_amount, base_amount, "
                           "tax_amount) VALUES (?, ?, ?, 118, 100, 18)"),
            {QStringLiteral("S%1").arg(d), QStringLiteral("INV-%1").arg(d),
             QDate(2025, 4, 1).addDays(d).toString(Qt::ISODate)});
    db->executeScript(QStringLiteral("DROP TABLE derived_stale_sale_days"));
    AppDatabase::instance().close();

    ShownDialogs dialogs;
    qApp->installEventFilter(&dialogs);
    ReportSummaryFillProgress::install();
    db = AppDatabase::instance().database();
    DerivedTables::setProgressHandler({});
    qApp->removeEventFilter(&dialogs);

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.first().label,
              QStringLiteral("Preparing the GST reports of this shop's sales..."));
    EXPECT_EQ(dialogs.shown.first().maximum, 45);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(widget) && widget->isVisible());
}
