#pragma once

#include "core/services/auth_result.h"
#include "core/services/registration_request.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

class CloudEnvelope;

// The account endpoints of the cloud: sign-in, registration of a new store, sign-out, profile and
// password changes. A successful sign-in or registration stores the token, the active session and the
// user's data sealed, so a later start finds the user signed in. No operation raises an error: network
// failures and unexpected answers become a failed AuthResult with a text for the user.
class AuthService : public QObject {
    Q_OBJECT
public:
    static AuthService& instance();

    QCoro::Task<AuthResult> login(QString email, QString password);
    QCoro::Task<AuthResult> registerBusiness(RegistrationRequest request);
    // Ends the local sign-in even when the cloud cannot be reached.
    QCoro::Task<> logout();
    QCoro::Task<AuthResult> updateProfile(QString name, std::optional<QString> phone);
    QCoro::Task<AuthResult> updatePassword(QString currentPassword, QString newPassword,
                                           QString confirmation);

    std::optional<QJsonObject> getCurrentUser();
    bool isAuthenticated();

    // The forced sign-out after the cloud refused the token: removes the token, the session and the user
    // data, then emits onUnauthorized from the event loop (never from within this call).
    void handleUnauthorized();

signals:
    void onUnauthorized();

private:
    AuthService() = default;

    // Stores the token, session and user data sealed; on a failed write removes all three and answers
    // the sentence for the user.
    std::optional<QString> storeSignIn(const QString& token, const QJsonObject& user);
    void removeSignIn();
    static QString failureText(const CloudEnvelope& answer, const QString& fallback, bool useErrors,
                               const QString& statusWording);
};
