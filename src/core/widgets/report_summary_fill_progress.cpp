#include "core/widgets/report_summary_fill_progress.h"

#include "core/database/derived_tables.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

namespace {
void show(int done, int total) {
    static QPointer<QProgressDialog> dialog;
    if (!dialog) {
        dialog = new QProgressDialog(QApplication::activeWindow());
        dialog->setWindowTitle(QStringLiteral("Preparing the shop's file"));
        dialog->setLabelText(QStringLiteral("Preparing this shop's file for this version of the program..."));
        dialog->setCancelButton(nullptr);
        dialog->setMinimumDuration(0);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Nothing in it grows: a fixed size also keeps the window manager from drawing its resize
        // handle, a light bar in its own colours, along the dialog's bottom.
        dialog->setFixedSize(dialog->sizeHint());
        // Two thirds down its window rather than in the middle: at start-up it then stands between the
        // splash's name and its status line instead of over the name.
        if (const QWidget* window = dialog->parentWidget()) {
            const QRect area = window->geometry();
            dialog->move(area.center().x() - dialog->width() / 2,
                         area.top() + area.height() * 2 / 3 - dialog->height() / 2);
        }
    }
    dialog->setMaximum(total);
    dialog->setValue(done);
    if (done >= total)
        dialog->close();
}
} // namespace

void ReportSummaryFillProgress::install() {
    DerivedTables::setProgressHandler([](int done, int total) {
        // A start prepares the file on the database worker: the dialog is shown on the window's thread,
        // which goes on meanwhile.
        QMetaObject::invokeMethod(qApp, [done, total] { show(done, total); });
    });
}
