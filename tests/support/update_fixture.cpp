/*
 * Swaps the platform's version, launcher, exit and timers for the fixture's own objects around
 * each test, and writes release files for an update server to offer. The update service is a
 * shared instance that outlives a test, so its state is cleared both before and after.
 */
#include "support/update_fixture.h"

#include "core/platform/platform.h"
#include "core/services/app_update_service.h"

#include <QDir>
#include <QFile>

void UpdateFixture::SetUp() {
    PlatformFixture::SetUp();
    Platform::setAppVersion(&appVersion);
    Platform::setFileLauncher(&launcher);
    Platform::setProcessExit(&processExit);
    Platform::setTimers(&timers);
    AppUpdateService::instance().setLastNotifiedVersionCode(std::nullopt);
    AppUpdateService::instance().clearCheckRecord();
}

void UpdateFixture::TearDown() {
    AppUpdateService::instance().setLastNotifiedVersionCode(std::nullopt);
    AppUpdateService::instance().clearCheckRecord();
    AppUpdateService::instance().setPresenter(nullptr);
    // The platform holds pointers to this fixture's members, so they are taken back before those
    // members are destroyed.
    Platform::setAppVersion(nullptr);
    Platform::setFileLauncher(nullptr);
    Platform::setProcessExit(nullptr);
    Platform::setTimers(nullptr);
    PlatformFixture::TearDown();
}

void UpdateFixture::useUpdateServer(const QString& baseUrl) {
    preferences.setString(AppUpdateService::baseUrlKey, baseUrl);
}

void UpdateFixture::placeRelease(const QString& dataFolder, const QString& id, qint64 versionCode,
                                 const QByteArray& installer, const QString& members) {
    const QDir folder(QDir(dataFolder).filePath(QStringLiteral("releases")));
    QDir().mkpath(folder.path());
    const QString fileName = QStringLiteral("installer_%1.exe").arg(id);
    QFile file(folder.filePath(fileName));
    file.open(QIODevice::WriteOnly);
    file.write(installer);
    QFile description(folder.filePath(QStringLiteral("release_%1.json").arg(id)));
    description.open(QIODevice::WriteOnly);
    // Both uses of %2 take the version code: 104 gives version_name "1.0.104" and version_code
    // 104. The object stays open here so that more members can follow.
    QString json = QStringLiteral(R"({"id": "%1", "product": "dezedo-dod-eva", "version_name": "1.0.%2",
        "version_code": %2, "file": "%3", "file_extension": "exe")")
                       .arg(id)
                       .arg(versionCode)
                       .arg(fileName);
    // `members` comes without braces or a leading comma; the comma is added here.
    if (!members.isEmpty())
        json += QStringLiteral(", ") + members;
    description.write((json + QStringLiteral("}")).toUtf8());
}
