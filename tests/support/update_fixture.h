#pragma once

#include "support/fake_app_version.h"
#include "support/fake_process_exit.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"
#include "support/recording_file_launcher.h"

#include <QByteArray>
#include <QString>

// The seams of the program's own updates: version 1.0.3 (build 103), a launcher that only records,
// an exit that only records, and timers that run on the fake clock. The update service's run state
// (last offered release, the record of its checks, presenter) is cleared around each test.
class UpdateFixture : public PlatformFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the update service at the given server.
    void useUpdateServer(const QString& baseUrl);
    // Places a release and its installer in a devcloud data folder; `members` is the rest of the
    // release's JSON object text, e.g. R"("sha256": null)".
    static void placeRelease(const QString& dataFolder, const QString& id, qint64 versionCode,
                             const QByteArray& installer, const QString& members = {});

    FakeAppVersion appVersion;
    RecordingFileLauncher launcher;
    FakeProcessExit processExit;
    FakeTimerService timers{clock};
};
