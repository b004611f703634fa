#pragma once

#include "core/services/auth_result.h"
#include "core/services/registration_request.h"
#include "features/auth/presentation/providers/auth_status.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>

#include <optional>

// The sign-in state for the screens: who is signed in and why the last attempt failed. Signing in
// switches the local file to the user's business around a restart of the sync scheduler; signing out,
// an expired token and a tampered sealed value end the sign-in.
class AuthProvider : public QObject {
    Q_OBJECT
public:
    static inline const QString tokenExpiredText = QStringLiteral("Session expired. Please log in again.");
    static inline const QString tamperText =
        QStringLiteral("Security violation detected: Local storage file was modified or corrupted. Session "
                       "has been terminated.");
    static inline const QString noBusinessText =
        QStringLiteral("This account is not linked to a business, so there is no shop data to open. Please "
                       "contact support.");

    // Starts restoring the stored session.
    explicit AuthProvider(QObject* parent = nullptr);

    AuthStatus status() const { return _status; }
    const std::optional<QJsonObject>& user() const { return _user; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    // Forgets why the last attempt failed: the sign-in and registration pages each show only the
    // failure of their own form, so moving between them starts clean.
    void clearError();
    // The business file that the last sign-in or restore found damaged; none once a fresh copy began.
    const std::optional<QString>& damagedFile() const { return _damagedFile; }
    // While a fresh copy is pulled from the cloud: how far it got.
    const std::optional<QString>& copyProgress() const { return _copyProgress; }
    // A fresh copy stopped before the cloud had no more to give; starting it again goes on with it.
    bool copyUnfinished() const { return _copyUnfinished; }

    QCoro::Task<> checkAuth();
    QCoro::Task<bool> login(QString email, QString password);
    QCoro::Task<bool> registerBusiness(RegistrationRequest request);
    // Sets the damaged business file aside under a new name (it is never deleted) and signs in again:
    // the new, empty file is filled with everything the cloud holds for the business before the sign-in
    // completes. A copy that fails signs out with the reason; started again, it goes on where it stopped.
    QCoro::Task<bool> startFreshCopy(QString email, QString password);
    QCoro::Task<> logout();
    QCoro::Task<AuthResult> updateProfile(QString name, std::optional<QString> phone);
    QCoro::Task<AuthResult> updatePassword(QString currentPassword, QString newPassword,
                                           QString confirmation);
    void dispose();

    QString userName() const;
    QString userRole() const;
    QString businessName() const;
    QString userEmail() const;
    QString userPhone() const;
    QString businessId() const;

    static std::optional<QString> businessIdOf(const QJsonObject& user);

signals:
    void changed();
    // A session restore ended, however it ended.
    void restoreFinished();

private:
    QCoro::Task<bool> completeSignIn(AuthResult result, QString refusedFallback);
    // Pulls everything into the new file with progress; false (signed out, with the reason) when it
    // failed.
    QCoro::Task<bool> copyFromCloud();
    // Stops the scheduler, closes the file, removes the token and session and drops every holder's
    // data: nothing is left for the next start to restore. `reason` is shown on the login page.
    QCoro::Task<> endSignIn(std::optional<QString> reason);
    void _onTokenExpired();
    void _onTamperDetected();
    void forceSignOut(const QString& reason);
    void notify();
    QString userText(const char* member, const QString& fallback) const;
    // The sentence for a business file that could not be opened, `prefix` and the error's text for
    // anything but a refused file; notes a damaged one.
    QString openFailure(const std::exception& error, const QString& prefix);

    AuthStatus _status = AuthStatus::initial;
    std::optional<QJsonObject> _user;
    std::optional<QString> _errorMessage;
    std::optional<QString> _damagedFile;
    // The next successful sign-in pulls the whole business into its new file.
    bool _pullEverything = false;
    std::optional<QString> _copyProgress;
    bool _copyUnfinished = false;
    bool _disposed = false;
    // A session restore runs (it may be waiting for the file's check).
    bool _restoring = false;
    QMetaObject::Connection _unauthorizedConnection;
    QMetaObject::Connection _tamperConnection;
};
