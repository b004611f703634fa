#pragma once

#include "core/models/app_update_model.h"
#include "core/models/app_update_result.h"
#include "core/models/app_version_info.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppUpdatePresenter;
class DownloadCancellation;
class QObject;

// The program's own updates: which version is running, whether the update server offers a newer
// release for this platform, and fetching, verifying and starting its installer. The update server is
// not the cloud API: it has its own base URL and is asked without a sign-in token.
//
// Nothing here throws to the caller: a failed check is a release description with a message, a failed
// download a result with a message.
class AppUpdateService {
public:
    static AppUpdateService& instance();

    static inline const QString baseUrlKey = QStringLiteral("retailer_ota_update_base_url");
    static inline const QString installedVersionCodeKey = QStringLiteral("retailer_installed_version_code");
    static inline const QString installedVersionNameKey = QStringLiteral("retailer_installed_version_name");
    static inline const QString installedVersionTimestampKey =
        QStringLiteral("retailer_installed_version_timestamp");
    static inline const QString platformName = QStringLiteral("windows");
    static constexpr int checkTimeLimitSeconds = 10;
    // A download that receives nothing for this long is given up, so a stalled server cannot hold a
    // required update forever.
    static constexpr int downloadStallLimitSeconds = 30;
    // No installer is larger; a download past it (or past the size its server announced) is refused.
    static constexpr qint64 installerSizeLimit = 512LL * 1024 * 1024;

    // fraction done (0 to 1, 0 while the size is unknown), downloaded text, total text
    using ProgressCallback = std::function<void(double, const QString&, const QString&)>;

    // The stored base URL, else the built-in one; read anew on every call.
    QString getUpdateBaseUrl() const;
    // Never fails; records the program's own version as installed when it is newer than the record.
    AppVersionInfo getCurrentVersionInfo();
    QCoro::Task<AppUpdateModel> checkForUpdate();

    // 1, -1 or 0, comparing the dotted numbers after removing everything but digits and dots.
    static int compareVersionStrings(const QString& a, const QString& b);
    static bool isReleaseNewer(const AppUpdateModel& release, qint64 currentVersionCode,
                               const QString& currentVersionName);

    // Where the release's installer is fetched from (empty when the release names none).
    static QString downloadUrlFor(const AppUpdateModel& release, const QString& baseUrl);
    // The installer's file name, safe to place directly in a folder.
    static QString installerFileName(const AppUpdateModel& release);
    // The folder "updates" of the program's own data, the owner's alone: where installers are
    // downloaded to and started from. None when it is not available or is a link.
    static std::optional<QString> privateInstallerFolder();

    // Fetches the installer into the private installer folder, checks it against the release's SHA-256
    // digest as it arrives and again once written, starts it and records the release as installed.
    // The installer is never started unverified.
    QCoro::Task<AppUpdateResult> downloadAndInstall(AppUpdateModel release, ProgressCallback onProgress = {},
                                                    QPointer<DownloadCancellation> cancellation = {});
    void recordInstalledVersion(qint64 versionCode, const QString& versionName);

    // Checks and, while the context (the calling screen) exists, offers a found release in the update
    // dialog or, for a manual check, says what the check found. A silent check offers a release that is
    // not mandatory only once per run.
    QCoro::Task<AppUpdateModel> checkAndNotifyIfAvailable(QObject* context, bool manual);

    // The last release that is not mandatory and was offered, or put off with "Later", in this run.
    std::optional<qint64> lastNotifiedVersionCode() const { return _lastNotifiedVersionCode; }
    void setLastNotifiedVersionCode(std::optional<qint64> versionCode) {
        _lastNotifiedVersionCode = versionCode;
    }

    // What the checks of this run came to, so a screen says "up to date" only after a check that
    // answered and found no newer release.
    struct CheckRecord {
        // When the last check ended, in milliseconds since the epoch; 0 before any has.
        qint64 lastCheckMs = 0;
        bool lastFailed = false;
        // The failed check's message.
        QString lastFailure;
        // When a check last got an answer; 0 when none has.
        qint64 lastGoodCheckMs = 0;
    };
    const CheckRecord& checkRecord() const { return _checkRecord; }
    void clearCheckRecord() { _checkRecord = {}; }

    // The screens install the presenter at start-up; without one nothing is shown.
    void setPresenter(AppUpdatePresenter* presenter) { _presenter = presenter; }

private:
    AppUpdateService() = default;

    QCoro::Task<AppUpdateResult> download(AppUpdateModel release, QString url, QString filePath,
                                          ProgressCallback onProgress,
                                          QPointer<DownloadCancellation> cancellation,
                                          QString* receivedDigest);
    AppUpdateResult verifyAndStart(const AppUpdateModel& release, const QString& filePath,
                                   const QString& receivedDigest);

    std::optional<qint64> _lastNotifiedVersionCode;
    CheckRecord _checkRecord;
    AppUpdatePresenter* _presenter = nullptr;
};
