#pragma once

#include "core/models/app_update_model.h"
#include "core/services/app_update_service.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class BusyButton;
class QLabel;
class QPushButton;

// The running version and build, the update check and the installation of a found update. The
// settings screen hands it its values and reacts to its requests.
class SettingsAppUpdateSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsAppUpdateSection(QWidget* parent = nullptr);

    void setVersion(const QString& versionName, const QString& buildNumber);
    void setBusy(bool busy);
    void setFoundUpdate(const std::optional<AppUpdateModel>& update);
    // Without a found update the card says what the checks came to: none has run, the last one failed
    // (and when one last answered), or the program is up to date.
    void setCheckRecord(const AppUpdateService::CheckRecord& record);

    QLabel* versionLabel() const { return _version; }
    QLabel* buildLabel() const { return _build; }
    QLabel* statusLabel() const { return _status; }
    QPushButton* checkButton() const { return _check; }
    BusyButton* installButton() const { return _install; }

signals:
    void checkRequested();
    // The update dialog opened by "Install Update" has closed.
    void installDialogClosed();

private:
    QCoro::Task<> install();
    void render();

    QString _versionName;
    QString _buildNumber;
    bool _busy = false;
    std::optional<AppUpdateModel> _found;
    AppUpdateService::CheckRecord _record;
    QLabel* _tile;
    QLabel* _version;
    QLabel* _build;
    QLabel* _status;
    QPushButton* _check;
    BusyButton* _install;
};
