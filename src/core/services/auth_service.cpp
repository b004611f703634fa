/*
 * Carries out the account requests to the cloud and keeps the local sign-in in step with their
 * outcome. Apart from sign-out, each request builds its body, awaits ApiClient, reads the answer
 * through CloudEnvelope and becomes an AuthResult; an exception on the way ends in the catch block
 * as a failed result. Sign-in and registration store through storeSignIn, while sign-out, a
 * refused token and a failed store all go through removeSignIn, so the token, the session and the
 * user data come and go together. Those three records are held by other services, not by this
 * object.
 */
#include "core/services/auth_service.h"

#include "core/models/user_session.h"
#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"
#include "core/providers/settings_provider.h"
#include "core/services/api_client.h"
#include "core/services/api_error.h"
#include "core/services/cloud_envelope.h"
#include "core/services/secure_storage_service.h"
#include "core/services/session_service.h"
#include "core/utils/json_text.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace {
// storeSignIn, removeSignIn and getCurrentUser meet on this key; under another text, user data
// already stored would be neither found nor removed.
const QString kUserDataKey = QStringLiteral("retailer_user_data");

// An answer that says success but lacks what a sign-in needs is treated like a failed connection.
class IncompleteAnswer : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Only an ApiError can report a timeout; for other exceptions the cast gives null and the answer
// is false.
bool isTimeout(const std::exception& error) {
    const auto* apiError = dynamic_cast<const ApiError*>(&error);
    return apiError && apiError->isTimeout();
}

// The text for sign-in and registration, which names the base URL in use. An IncompleteAnswer is
// no timeout, so it reads as "Unable to connect" and its own wording goes only to the log.
QString connectionFailureText(const std::exception& error) {
    const QString baseUrl = ApiClient::instance().getBaseUrl();
    if (isTimeout(error))
        return QStringLiteral("Connection timed out connecting to %1. Please verify the server is running "
                              "and reachable.")
            .arg(baseUrl);
    return QStringLiteral("Unable to connect to server (%1). Please check network and server status.")
        .arg(baseUrl);
}

// The text for profile and password changes: unless it was a timeout, it carries the error's own
// words instead of the base URL.
QString accountChangeFailureText(const std::exception& error) {
    if (isTimeout(error))
        return QStringLiteral("Connection timed out. Please check your internet connection.");
    return QStringLiteral("Unable to connect to server: %1").arg(QString::fromUtf8(error.what()));
}

void logFailure(const char* operation, const std::exception& error) {
    // Both texts go in through one arg call, so a "%1" or "%2" inside the error's own text stays
    // as it is instead of being filled in.
    qWarning().noquote() << QStringLiteral("AuthService: %1 failed: %2")
                                .arg(QString::fromUtf8(operation), QString::fromUtf8(error.what()));
}

// The bodies are built outside the coroutines: GCC rejects braced lists of string literals inside them.
ApiBody registrationBody(const RegistrationRequest& request) {
    OrderedJsonWriter::Pairs body{{QStringLiteral("business_name"), request.businessName},
                                  {QStringLiteral("name"), request.name},
                                  {QStringLiteral("email"), request.email},
                                  {QStringLiteral("password"), request.password}};
    // Optional fields are left out when empty rather than sent as empty texts.
    if (!request.phone.isEmpty())
        body.append({QStringLiteral("phone"), request.phone});
    if (!request.address.isEmpty())
        body.append({QStringLiteral("address"), request.address});
    if (!request.registrationNo.isEmpty())
        body.append({QStringLiteral("registration_no"), request.registrationNo});
    body.append({QStringLiteral("currency_code"), SettingsProvider::getSavedCurrencyCode()});
    body.append({QStringLiteral("currency_symbol"), SettingsProvider::getSavedCurrencySymbol()});
    return ApiBody(body);
}

ApiBody loginBody(const QString& email, const QString& password) {
    return ApiBody(
        OrderedJsonWriter::Pairs{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
}

// Without a phone the member is absent; a blank one is trimmed and still sent, as an empty text,
// so the two cases stay distinct in the request.
ApiBody profileBody(const QString& name, const std::optional<QString>& phone) {
    OrderedJsonWriter::Pairs body{{QStringLiteral("name"), name.trimmed()}};
    if (phone)
        body.append({QStringLiteral("phone"), phone->trimmed()});
    return ApiBody(body);
}

// The passwords go out exactly as given, untrimmed, since spaces may belong to them; the new one
// and its confirmation are not compared here.
ApiBody passwordBody(const QString& currentPassword, const QString& newPassword,
                     const QString& confirmation) {
    return ApiBody(OrderedJsonWriter::Pairs{{QStringLiteral("current_password"), currentPassword},
                                            {QStringLiteral("new_password"), newPassword},
                                            {QStringLiteral("new_password_confirmation"), confirmation}});
}
} // namespace

AuthService& AuthService::instance() {
    static AuthService service;
    return service;
}

// Picks the text for an answer that was not a success. With a body, the field errors win when
// useErrors is set and there are some, then the body's message, then the fallback.
QString AuthService::failureText(const CloudEnvelope& answer, const QString& fallback, bool useErrors,
                                 const QString& statusWording) {
    // An empty statusWording switches these sentences off. A 500 without a body thus gives "Server
    // error (HTTP 500)" at sign-in but only the fallback at a profile change; a 403 without a body
    // gives "Login failed (HTTP 403)." at sign-in.
    if (!answer.hasBody() && !statusWording.isEmpty()) {
        const int status = answer.statusCode();
        if (status == 404)
            return QStringLiteral("API endpoint not found (HTTP 404). Please verify your server Base URL.");
        if (status >= 500)
            return QStringLiteral("Server error (HTTP %1). Please check API logs.").arg(status);
        return statusWording.arg(status);
    }
    QString message = answer.message().value_or(fallback);
    if (useErrors)
        if (const std::optional<QString> errors = answer.errorsText())
            message = *errors;
    return message;
}

std::optional<QString> AuthService::storeSignIn(const QString& token, const QJsonObject& user) {
    // The chain stops at the first write that fails, so the later records may not have been
    // touched; the clean-up below covers all three whichever step it was.
    const bool stored =
        ApiClient::instance().saveToken(token) &&
        SessionService::instance().saveActiveSession(UserSession::fromLoginPayload(token, user)) &&
        SecureStorageService::instance().setSecureJson(kUserDataKey, user);
    if (stored)
        return std::nullopt;
    // A sign-in only partly stored would seem to work now and be gone, or half there, at the next start.
    QString reason = Platform::preferences().lastWriteError();
    if (reason.isEmpty())
        reason = QStringLiteral("the settings file could not be written");
    // Comes after the reason is read, so the clean-up's own work on storage cannot replace the
    // text of the write that failed.
    removeSignIn();
    return QStringLiteral("The sign-in could not be saved on this computer (%1). Please check that the "
                          "disk has free space and try again.")
        .arg(reason);
}

void AuthService::removeSignIn() {
    ApiClient::instance().clearToken();
    SessionService::instance().clearActiveSession();
    SecureStorageService::instance().remove(kUserDataKey);
}

// The arguments are taken by value because the coroutine resumes after the caller's own may be
// gone; a reference could dangle across the co_await.
QCoro::Task<AuthResult> AuthService::login(QString email, QString password) {
    AuthResult result;
    try {
        const ApiResponse response =
            co_await ApiClient::instance().post(QStringLiteral("/auth/login"), loginBody(email, password));
        const CloudEnvelope answer(response);
        if (answer.isSuccess(200)) {
            const QJsonObject data = answer.data();
            const QJsonValue token = data.value(QStringLiteral("access_token"));
            const QJsonValue user = data.value(QStringLiteral("user"));
            // Checked before anything is stored, so an unusable answer leaves an earlier sign-in
            // as it was; the throw lands in the catch block below.
            if (!token.isString() || !ApiClient::isUsableToken(token.toString()) || !user.isObject())
                throw IncompleteAnswer("the sign-in answer lacks a usable token or the user");
            if (const auto failure = storeSignIn(token.toString(), user.toObject())) {
                result.message = failure;
            } else {
                result.success = true;
                result.user = user.toObject();
            }
        } else {
            result.message = failureText(answer, QStringLiteral("Login failed"), false,
                                         QStringLiteral("Login failed (HTTP %1)."));
        }
    } catch (const std::exception& error) {
        logFailure("sign-in", error);
        // Replaces the whole result, so nothing set before the exception survives.
        result = AuthResult{false, connectionFailureText(error), std::nullopt};
    }
    co_return result;
}

QCoro::Task<AuthResult> AuthService::registerBusiness(RegistrationRequest request) {
    AuthResult result;
    try {
        const ApiResponse response =
            co_await ApiClient::instance().post(QStringLiteral("/auth/register"), registrationBody(request));
        const CloudEnvelope answer(response);
        // Exactly 201 is expected: a 200 goes to the failure branch even when its body says
        // success.
        if (answer.isSuccess(201)) {
            const QJsonObject data = answer.data();
            // "access_token" is preferred; "token" is read only when the first gives no text.
            std::optional<QString> token = JsonText::of(data.value(QStringLiteral("access_token")));
            if (!token)
                token = JsonText::of(data.value(QStringLiteral("token")));
            const QJsonValue user = data.value(QStringLiteral("user"));
            // Without a token the new account cannot be used from here: the user signs in instead.
            if (!token || !ApiClient::isUsableToken(*token) || !user.isObject())
                throw IncompleteAnswer("the registration answer lacks a usable token or the user");
            // The cloud has already accepted the registration here, so a failed store reports a
            // failure although the account exists.
            if (const auto failure = storeSignIn(*token, user.toObject())) {
                result.message = failure;
            } else {
                result.success = true;
                result.user = user.toObject();
            }
        } else {
            result.message = failureText(answer, QStringLiteral("Registration failed"), true,
                                         QStringLiteral("Registration failed (HTTP %1)."));
        }
    } catch (const std::exception& error) {
        logFailure("registration", error);
        result = AuthResult{false, connectionFailureText(error), std::nullopt};
    }
    co_return result;
}

QCoro::Task<> AuthService::logout() {
    try {
        // Sent before removeSignIn, while the token is still stored.
        co_await ApiClient::instance().post(QStringLiteral("/auth/logout"));
    } catch (const std::exception& error) {
        // The local sign-in ends whatever the cloud says.
        logFailure("sign-out at the cloud", error);
    }
    removeSignIn();
}

QCoro::Task<AuthResult> AuthService::updateProfile(QString name, std::optional<QString> phone) {
    AuthResult result;
    try {
        const ApiResponse response =
            co_await ApiClient::instance().put(QStringLiteral("/auth/profile"), profileBody(name, phone));
        const CloudEnvelope answer(response);
        if (answer.isSuccess(200)) {
            const QJsonObject user = answer.data().value(QStringLiteral("user")).toObject();
            // An answer without a user leaves the session alone and still counts as success; the
            // result then holds an empty object, not an absent user.
            if (!user.isEmpty())
                SessionService::instance().updateUserProfile(user);
            result.success = true;
            result.message = answer.message().value_or(QStringLiteral("Profile updated successfully."));
            result.user = user;
        } else {
            result.message =
                failureText(answer, QStringLiteral("Failed to update profile."), true, QString());
        }
    } catch (const std::exception& error) {
        logFailure("profile change", error);
        result = AuthResult{false, accountChangeFailureText(error), std::nullopt};
    }
    co_return result;
}

QCoro::Task<AuthResult> AuthService::updatePassword(QString currentPassword, QString newPassword,
                                                    QString confirmation) {
    AuthResult result;
    try {
        const ApiResponse response = co_await ApiClient::instance().put(
            QStringLiteral("/auth/password"), passwordBody(currentPassword, newPassword, confirmation));
        const CloudEnvelope answer(response);
        // The stored token and session are not rewritten after a password change.
        if (answer.isSuccess(200)) {
            result.success = true;
            result.message = answer.message().value_or(QStringLiteral("Password updated successfully."));
        } else {
            result.message =
                failureText(answer, QStringLiteral("Failed to update password."), true, QString());
        }
    } catch (const std::exception& error) {
        logFailure("password change", error);
        result = AuthResult{false, accountChangeFailureText(error), std::nullopt};
    }
    co_return result;
}

std::optional<QJsonObject> AuthService::getCurrentUser() {
    // A profile change is handed to the session, so its copy is asked first; the separately stored
    // user data serves when there is no session or its user is empty.
    const std::optional<UserSession> session = SessionService::instance().getActiveSession();
    if (session && !session->rawUser().isEmpty())
        return session->rawUser();
    return SecureStorageService::instance().getSecureJson(kUserDataKey);
}

// Tells only whether a token is stored. The cloud is not asked, so a token it would refuse counts
// until handleUnauthorized removes it.
bool AuthService::isAuthenticated() {
    return ApiClient::instance().getToken().has_value();
}

void AuthService::handleUnauthorized() {
    // Done before the signal is queued, so its receivers run after the removal; delivery needs a
    // running event loop in this object's thread.
    removeSignIn();
    QMetaObject::invokeMethod(this, &AuthService::onUnauthorized, Qt::QueuedConnection);
}
