#pragma once

#include "core/models/app_update_model.h"

#include <QCoroTask>
#include <QString>

class QObject;

// What the update check shows to the user. The program's screens install the real one; the context
// is the calling screen, which the presenter finds the window from.
class AppUpdatePresenter {
public:
    virtual ~AppUpdatePresenter() = default;
    // Offers the release in the update dialog; completes when the dialog has closed.
    virtual QCoro::Task<void> showUpdateDialog(QObject* context, QString currentVersionName,
                                               AppUpdateModel release) = 0;
    // A short message over the context's window, red for a failure.
    virtual void showMessage(QObject* context, const QString& message, bool failure) = 0;
};
