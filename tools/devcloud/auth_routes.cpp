/*
 * Serves sign-in, registration, sign-out and changes of profile and password over HTTP. Handlers
 * first turn away a request they cannot use, then gather field errors, and touch the account
 * store's rows only when nothing is wrong. Login and registration end by issuing a token; the
 * other routes find their user through the token sent with the request. Registration also has the
 * sync side store a GST registration row when the business details yield one.
 */
#include "auth_routes.h"

#include "account_store.h"
#include "business_registration.h"
#include "devcloud_reply.h"
#include "devcloud_request.h"
#include "devcloud_sync.h"
#include "password_hasher.h"

#include "core/services/gst_validation_service.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>

namespace {
using Status = QHttpServerResponse::StatusCode;
// Counted in QString's UTF-16 units. The error texts below spell out the 8 themselves, so they
// have to change along with it.
constexpr int kMinimumPasswordLength = 8;

QHttpServerResponse notJson() {
    return DevcloudReply::failure(Status::BadRequest,
                                  QStringLiteral("The request body must be a JSON object."));
}

bool looksLikeEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(email).hasMatch();
}

QJsonObject userData(const AccountUser& user) {
    return QJsonObject{{QStringLiteral("user"), user.toJson()}};
}
} // namespace

// The handlers capture `this` and the class keeps references, so this object, the account store
// and the sync object must all live as long as the server may call a route.
AuthRoutes::AuthRoutes(QHttpServer& server, AccountStore& accounts, DevcloudSync& sync)
    : _accounts(accounts), _sync(sync) {
    using Method = QHttpServerRequest::Method;
    server.route(QStringLiteral("/auth/login"), Method::Post,
                 [this](const QHttpServerRequest& request) { return login(request); });
    server.route(QStringLiteral("/auth/register"), Method::Post,
                 [this](const QHttpServerRequest& request) { return registerBusiness(request); });
    server.route(QStringLiteral("/auth/logout"), Method::Post,
                 [this](const QHttpServerRequest& request) { return logout(request); });
    server.route(QStringLiteral("/auth/profile"), Method::Put,
                 [this](const QHttpServerRequest& request) { return updateProfile(request); });
    server.route(QStringLiteral("/auth/password"), Method::Put,
                 [this](const QHttpServerRequest& request) { return updatePassword(request); });
}

// Answers with a fresh token on each successful call, so one user can be signed in on several
// devices at a time.
QHttpServerResponse AuthRoutes::login(const QHttpServerRequest& request) {
    const std::optional<QJsonObject> body = DevcloudRequest::jsonBody(request);
    if (!body)
        return notJson();
    const QString email = DevcloudRequest::text(*body, QStringLiteral("email"));
    const QString password = DevcloudRequest::text(*body, QStringLiteral("password"));
    DevcloudReply::FieldErrors errors;
    if (email.trimmed().isEmpty())
        errors.append({QStringLiteral("email"), QStringLiteral("The email field is required.")});
    // The password is tested untrimmed, unlike the e-mail: spaces are part of it, so a password of
    // blanks goes on to the hash check.
    if (password.isEmpty())
        errors.append({QStringLiteral("password"), QStringLiteral("The password field is required.")});
    if (!errors.isEmpty())
        return DevcloudReply::validationFailed(errors);

    const std::optional<AccountUser> user = _accounts.userByEmail(email);
    // An unknown address and a wrong password get the same answer, so the reply does not tell
    // which addresses have an account. The order matters too: `user` may be read only once it is
    // known to hold a value.
    if (!user || !PasswordHasher::verify(password, user->passwordHash))
        return DevcloudReply::failure(Status::Unauthorized, QStringLiteral("Invalid email or password."));
    return DevcloudReply::success(
        QJsonObject{{QStringLiteral("access_token"), _accounts.issueToken(user->id)},
                    {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                    {QStringLiteral("user"), user->toJson()}},
        QStringLiteral("Login successful."));
}

// Validates everything before the first write, so a refused registration leaves no rows behind.
QHttpServerResponse AuthRoutes::registerBusiness(const QHttpServerRequest& request) {
    const std::optional<QJsonObject> body = DevcloudRequest::jsonBody(request);
    if (!body)
        return notJson();
    // The values are matched to NewBusiness by position, so their order must follow the struct's
    // fields. The last one, the password hash, stays empty until the checks have passed.
    AccountStore::NewBusiness business{
        DevcloudRequest::text(*body, QStringLiteral("business_name")).trimmed(),
        DevcloudRequest::text(*body, QStringLiteral("address")).trimmed(),
        DevcloudRequest::text(*body, QStringLiteral("registration_no")).trimmed(),
        DevcloudRequest::text(*body, QStringLiteral("currency_code")).trimmed(),
        DevcloudRequest::text(*body, QStringLiteral("currency_symbol")).trimmed(),
        DevcloudRequest::text(*body, QStringLiteral("name")).trimmed(),
        AccountStore::normalisedEmail(DevcloudRequest::text(*body, QStringLiteral("email"))),
        DevcloudRequest::text(*body, QStringLiteral("phone")).trimmed(),
        QString(),
    };
    // Kept exactly as sent, without trimming, because login compares it untrimmed as well.
    const QString password = DevcloudRequest::text(*body, QStringLiteral("password"));

    // The checks add to one list, so a single answer names each faulty field, with at most one
    // message per field.
    DevcloudReply::FieldErrors errors;
    if (business.businessName.isEmpty())
        errors.append(
            {QStringLiteral("business_name"), QStringLiteral("The business name field is required.")});
    // A number of GSTIN form that is no GSTIN would leave the shop without its registration for good.
    if (GstValidationService::isMeantAsGstin(business.registrationNo))
        if (const auto refusal = GstValidationService::refusal(business.registrationNo, std::nullopt))
            errors.append({QStringLiteral("registration_no"), *refusal});
    if (business.adminName.isEmpty())
        errors.append({QStringLiteral("name"), QStringLiteral("The name field is required.")});
    if (business.email.isEmpty())
        errors.append({QStringLiteral("email"), QStringLiteral("The email field is required.")});
    else if (!looksLikeEmail(business.email))
        errors.append({QStringLiteral("email"), QStringLiteral("The email must be a valid email address.")});
    else if (_accounts.userByEmail(business.email))
        errors.append({QStringLiteral("email"), QStringLiteral("The email has already been taken.")});
    if (password.isEmpty())
        errors.append({QStringLiteral("password"), QStringLiteral("The password field is required.")});
    else if (password.size() < kMinimumPasswordLength)
        errors.append(
            {QStringLiteral("password"), QStringLiteral("The password must be at least 8 characters.")});
    if (!errors.isEmpty())
        return DevcloudReply::validationFailed(errors);

    // Hashing waits until the input is accepted, so refused requests do not pay for it.
    business.passwordHash = PasswordHasher::hash(password);
    const std::optional<QJsonObject> registration = BusinessRegistration::gstRegistrationRow(
        business.businessName, business.registrationNo, business.address);
    // The callback runs inside the store's transaction, once the business has its id and before
    // the administrator is written. Without a registration row it writes nothing.
    const AccountUser user = _accounts.registerBusiness(business, [&](qint64 businessId) {
        if (registration)
            _sync.storeCloudRow(businessId, QStringLiteral("gst_registrations"), *registration);
    });
    return DevcloudReply::success(QJsonObject{{QStringLiteral("access_token"), _accounts.issueToken(user.id)},
                                              {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                              {QStringLiteral("user"), user.toJson()}},
                                  QStringLiteral("Registration successful."), Status::Created);
}

// Needs the token itself and not just its user, because this one token is what gets revoked.
// Repeating the call with the same token is answered as unauthenticated, since its row is gone.
QHttpServerResponse AuthRoutes::logout(const QHttpServerRequest& request) {
    const std::optional<QString> token = DevcloudRequest::bearerToken(request);
    if (!token || !_accounts.userForToken(*token))
        return DevcloudReply::unauthenticated();
    _accounts.revokeToken(*token);
    return DevcloudReply::success(QJsonObject(), QStringLiteral("Logged out successfully."));
}

// The user comes from the token and not from the body, so a caller can change no profile but their
// own.
QHttpServerResponse AuthRoutes::updateProfile(const QHttpServerRequest& request) {
    const std::optional<AccountUser> user = _accounts.userForRequest(request);
    if (!user)
        return DevcloudReply::unauthenticated();
    const std::optional<QJsonObject> body = DevcloudRequest::jsonBody(request);
    if (!body)
        return notJson();
    const QString name = DevcloudRequest::text(*body, QStringLiteral("name")).trimmed();
    if (name.isEmpty())
        return DevcloudReply::validationFailed(
            {{QStringLiteral("name"), QStringLiteral("The name field is required.")}});
    // A missing key leaves this unset, which the store takes as keeping the number; a key holding
    // " 555 " stores "555".
    std::optional<QString> phone;
    if (body->contains(QStringLiteral("phone")))
        phone = DevcloudRequest::text(*body, QStringLiteral("phone")).trimmed();
    _accounts.updateProfile(user->id, name, phone);
    // `user` still holds the values from before the update, so the row is read again for the
    // answer.
    return DevcloudReply::success(userData(*_accounts.userById(user->id)),
                                  QStringLiteral("Profile updated."));
}

// A valid token is not enough here: the current password has to be given again as well.
QHttpServerResponse AuthRoutes::updatePassword(const QHttpServerRequest& request) {
    const std::optional<AccountUser> user = _accounts.userForRequest(request);
    if (!user)
        return DevcloudReply::unauthenticated();
    const std::optional<QJsonObject> body = DevcloudRequest::jsonBody(request);
    if (!body)
        return notJson();
    const QString current = DevcloudRequest::text(*body, QStringLiteral("current_password"));
    const QString next = DevcloudRequest::text(*body, QStringLiteral("new_password"));
    const QString confirmation = DevcloudRequest::text(*body, QStringLiteral("new_password_confirmation"));

    DevcloudReply::FieldErrors errors;
    if (!PasswordHasher::verify(current, user->passwordHash))
        errors.append(
            {QStringLiteral("current_password"), QStringLiteral("The current password is incorrect.")});
    // This check does not depend on the one above, so a wrong current password and a bad new one
    // are reported together. The confirmation is compared only when the length is right: a
    // mismatched entry of 7 characters gets just the length message.
    if (next.size() < kMinimumPasswordLength)
        errors.append({QStringLiteral("new_password"),
                       QStringLiteral("The new password must be at least 8 characters.")});
    else if (next != confirmation)
        errors.append({QStringLiteral("new_password"),
                       QStringLiteral("The new password confirmation does not match.")});
    if (!errors.isEmpty())
        return DevcloudReply::validationFailed(errors);

    _accounts.updatePasswordHash(user->id, PasswordHasher::hash(next));
    return DevcloudReply::success(QJsonObject(), QStringLiteral("Password changed."));
}
