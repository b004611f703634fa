/*
 * Starts one devcloud for a whole test suite and gives each test a client pointed at it with no
 * active session. SetUpTestSuite has to succeed first, as SetUp checks that the devcloud is
 * running before it uses its base URL. The helpers turn a failed request into a value and register
 * accounts through AuthService.
 */
#include "account_fixture.h"

#include "core/services/auth_service.h"
#include "core/services/session_service.h"

std::unique_ptr<DevcloudRunner> AccountFixture::devcloud;

namespace {
// Taking the request by value keeps it alive in the coroutine's frame while it is awaited. Other
// exceptions become Transport errors that carry their text, so those derived from std::exception
// do not leave the task either.
QCoro::Task<std::optional<ApiError>> failureOf(QCoro::Task<ApiResponse> request) {
    std::optional<ApiError> failure;
    try {
        co_await std::move(request);
    } catch (const ApiError& error) {
        failure = error;
    } catch (const std::exception& error) {
        failure =
            ApiError(ApiError::Kind::Transport, QStringLiteral("unexpected error: %1").arg(error.what()));
    }
    co_return failure;
}
} // namespace

std::optional<ApiError> AccountFixture::awaitFailure(QCoro::Task<ApiResponse>&& request) {
    return QCoro::waitFor(failureOf(std::move(request)));
}

void AccountFixture::SetUpTestSuite() {
    devcloud = std::make_unique<DevcloudRunner>();
    ASSERT_TRUE(devcloud->start()) << devcloud->errorString().toStdString();
}

void AccountFixture::TearDownTestSuite() {
    devcloud.reset();
}

void AccountFixture::SetUp() {
    PlatformFixture::SetUp();
    ASSERT_TRUE(devcloud && devcloud->isRunning());
    useBaseUrl(devcloud->baseUrl());
    SessionService::instance().clearActiveSession();
}

void AccountFixture::TearDown() {
    // Clears the session while the base fixture is still set up.
    SessionService::instance().clearActiveSession();
    PlatformFixture::TearDown();
}

QString AccountFixture::uniqueEmail() {
    static int counter = 0;
    return QStringLiteral("owner%1@shop.example").arg(++counter);
}

AuthResult AccountFixture::registerAccount(const QString& email) {
    RegistrationRequest request;
    request.businessName = QStringLiteral("Asha Kirana");
    request.name = QStringLiteral("Asha");
    request.email = email;
    request.password = password;
    return await(AuthService::instance().registerBusiness(request));
}
