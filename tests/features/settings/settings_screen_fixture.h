#pragma once

#include "core/platform/platform.h"
#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/providers/shortcut_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/services/api_client.h"
#include "core/services/app_update_service.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/sync/services/sync_scheduler.h"
#include "navigation/route_stack.h"
#include "support/devcloud_runner.h"
#include "support/update_fixture.h"

#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <memory>

// The settings screens over their app-wide state holders, in a registry of the test's own, with
// devcloud on loopback as the cloud and version 1.0.3 (build 103) as the running program. The
// update server is a closed port unless a test points it elsewhere.
class SettingsScreenFixture : public UpdateFixture {
protected:
    static void SetUpTestSuite() {
        devcloud = std::make_unique<DevcloudRunner>();
        ASSERT_TRUE(devcloud->start()) << devcloud->errorString().toStdString();
    }
    static void TearDownTestSuite() { devcloud.reset(); }

    void SetUp() override {
        UpdateFixture::SetUp();
        preferences.setString(ApiClient::baseUrlKey, devcloud->baseUrl());
        useUpdateServer(closedPortUrl());
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<AuthProvider>();
        registry->add<NavigationProvider>();
        registry->add<SettingsProvider>();
        registry->add<ShortcutProvider>();
        registry->add<SyncProvider>();
        registry->add<DuesProvider>();
    }
    void TearDown() override {
        stack.reset();
        registry.reset();
        SyncScheduler::instance().dispose();
        UpdateFixture::TearDown();
    }

    // A loopback address nothing listens on: every request to it is refused.
    static QString closedPortUrl() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 closedPort = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    }

    // Registers a new business in devcloud and signs in to it.
    void signUp(const QString& business = QStringLiteral("Asha Stores")) {
        static int n = 0;
        email = QStringLiteral("settings%1.%2@shop.test").arg(QCoreApplication::applicationPid()).arg(++n);
        ASSERT_TRUE(QCoro::waitFor(auth().registerBusiness(
            {QString(), business, email, QStringLiteral("Asha Rao"), QStringLiteral("secret-pass-1"),
             QStringLiteral("9876543210"), QString()})))
            << auth().errorMessage().value_or(QString()).toStdString();
        // The first pull after registration runs on its own; let it end before the test starts its own.
        QTest::qWait(300);
    }

    // The root route stack with `page` as its first route, shown active at a width.
    template <class Page> Page* showInStack(Page* page, int width, int height = 760) {
        stack = std::make_unique<RouteStack>();
        stack->push(QStringLiteral("/"), page);
        stack->resize(width, height);
        stack->show();
        stack->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(stack.get()));
        settle();
        return page;
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
        for (int waited = 0; waited < timeoutMs && !condition(); waited += 20)
            QTest::qWait(20);
        return condition();
    }
    template <class T> static T* shownDialog() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<T*>(top); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    AuthProvider& auth() { return registry->get<AuthProvider>(); }
    SettingsProvider& settings() { return registry->get<SettingsProvider>(); }
    ShortcutProvider& shortcuts() { return registry->get<ShortcutProvider>(); }
    SyncProvider& sync() { return registry->get<SyncProvider>(); }
    NavigationProvider& navigation() { return registry->get<NavigationProvider>(); }

    static inline std::unique_ptr<DevcloudRunner> devcloud;
    std::unique_ptr<StateHolderRegistry> registry;
    std::unique_ptr<RouteStack> stack;
    QString email;
};
