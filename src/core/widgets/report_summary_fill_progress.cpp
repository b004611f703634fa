#include "core/widgets/report_summary_fill_progress.h"

#include "core/database/derived_tables.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

void ReportSummaryFillProgress::install() {
    DerivedTables::setProgressHandler([](int done, int total) {
        static QPointer<QProgressDialog> dialog;
        if (!dialog) {
            dialog = new QProgressDialog(QApplication::activeWindow());
            dialog->setWindowTitle(QStringLiteral("Preparing reports"));
            dialog->setLabelText(QStringLiteral("Preparing the GST reports of this shop's sales..."));
            dialog->setCancelButton(nullptr);
            dialog->setMinimumDuration(0);
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
        }
        dialog->setMaximum(total);
        dialog->setValue(done);
        if (done >= total)
            dialog->close();
    });
}
