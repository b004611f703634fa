#pragma once

#include "core/services/api_error.h"
#include "core/services/api_response.h"
#include "core/services/auth_result.h"
#include "support/devcloud_runner.h"
#include "support/platform_fixture.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// A devcloud on a free loopback port for the whole suite, the client pointed at it through the base URL
// preference, and a clean sign-in state for every test.
class AccountFixture : public PlatformFixture {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    template <typename T> static T await(QCoro::Task<T>&& task) { return QCoro::waitFor(std::move(task)); }
    // QCoro::waitFor never returns when the task throws, so requests expected to fail go through here.
    // None when the request gave an answer.
    static std::optional<ApiError> awaitFailure(QCoro::Task<ApiResponse>&& request);

    void useBaseUrl(const QString& url) {
        preferences.setString(QStringLiteral("retailer_api_base_url"), url);
    }
    // A fresh address per call, so tests never meet each other's accounts.
    static QString uniqueEmail();
    // Registers a store whose administrator has this e-mail and the password "secret-pass-1".
    AuthResult registerAccount(const QString& email);

    static inline const QString password = QStringLiteral("secret-pass-1");
    static std::unique_ptr<DevcloudRunner> devcloud;
};
