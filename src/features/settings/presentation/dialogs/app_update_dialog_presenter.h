#pragma once

#include "core/services/app_update_presenter.h"

// Shows what the update check finds: the update dialog for a release, a snack bar for a manual
// check's answer. install() makes it the update service's presenter and connects the shell's silent
// check, its update button and the update shortcut to the service.
class AppUpdateDialogPresenter : public AppUpdatePresenter {
public:
    static void install();

    QCoro::Task<void> showUpdateDialog(QObject* context, QString currentVersionName,
                                       AppUpdateModel release) override;
    void showMessage(QObject* context, const QString& message, bool failure) override;
};
