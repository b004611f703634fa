#pragma once

#include "core/platform/platform.h"
#include "core/services/api_client.h"
#include "features/sync/services/sync_scheduler.h"
#include "support/devcloud_runner.h"
#include "support/fake_timer_service.h"
#include "support/platform_fixture.h"

#include <QTest>

#include <functional>

// The whole program against devcloud on loopback, with the scheduler's timers held still, so that
// every sync seen is one the program started by itself.
class DevcloudAppFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_TRUE(devcloud.start()) << devcloud.errorString().toStdString();
        Platform::setTimers(&timers);
        preferences.setString(ApiClient::baseUrlKey, devcloud.baseUrl());
    }
    void TearDown() override {
        SyncScheduler::instance().dispose();
        Platform::setTimers(nullptr);
        PlatformFixture::TearDown();
    }

    static bool waitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 500 && !condition(); ++i)
            QTest::qWait(20);
        return condition();
    }

    DevcloudRunner devcloud;
    FakeTimerService timers{clock};
};
