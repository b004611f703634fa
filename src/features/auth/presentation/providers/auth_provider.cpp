/*
 * Holds who is signed in and moves between the signed-out, authenticating and authenticated
 * states. Login and registration differ only in the request; both then pass through
 * completeSignIn, which opens the business's file, copies it from the cloud if asked, and starts
 * the scheduler. A restore at start-up opens the file from the stored session instead. State is
 * changed first and then announced through notify(), so listeners read a finished picture. A
 * damaged file or a stopped copy is remembered between attempts, and startFreshCopy turns it into
 * a full pull at the next sign-in.
 */
#include "features/auth/presentation/providers/auth_provider.h"

#include "core/database/app_database.h"
#include "core/database/business_file_error.h"
#include "core/database/database_manager.h"
#include "core/models/user_session.h"
#include "core/providers/business_data_hub.h"
#include "core/services/auth_service.h"
#include "core/services/secure_storage_service.h"
#include "core/services/session_service.h"
#include "features/sync/services/first_sync.h"
#include "features/sync/services/sync_scheduler.h"
#include "features/sync/services/sync_service.h"

#include <QCoroSignal>
#include <QDebug>
#include <QJsonValue>
#include <QScopeGuard>
#include <QTimer>

#include <exception>
#include <utility>

namespace {
// Ids may arrive as text or as numbers. The 17 digits keep a long id whole: 12345678 gives
// "12345678", where the default precision would give "1.23457e+07". Other types give an empty
// text.
QString jsonText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return QString();
}

// Nobody waits for this pull, so the caller finishes at once and the user can work while it runs.
void startFirstPull() {
    [[maybe_unused]] auto pull = FirstSync::instance().start();
}
} // namespace

AuthProvider::AuthProvider(QObject* parent) : QObject(parent) {
    // Both connections are kept so that dispose() can cut them.
    _unauthorizedConnection =
        connect(&AuthService::instance(), &AuthService::onUnauthorized, this, &AuthProvider::_onTokenExpired);
    _tamperConnection = connect(&SecureStorageService::instance(), &SecureStorageService::onTamperDetected,
                                this, &AuthProvider::_onTamperDetected);
    // Started from the event loop, so the sign-in gate first shows the splash screen while the stored
    // session is restored.
    QTimer::singleShot(0, this, [this] { [[maybe_unused]] auto restore = checkAuth(); });
}

// Without an error there is nothing to redraw, so no signal goes out.
void AuthProvider::clearError() {
    if (!_errorMessage)
        return;
    _errorMessage.reset();
    notify();
}

// The one place that emits changed(). After dispose() it is silent, so a task that ends late no
// longer wakes the listeners.
void AuthProvider::notify() {
    if (!_disposed)
        emit changed();
}

// The flat member wins over the nested one: business_id 7 gives "7", and without it a business
// object with id "b2" gives "b2". A missing or non-object business reads as an empty object, so
// the result is then nullopt.
std::optional<QString> AuthProvider::businessIdOf(const QJsonObject& user) {
    const QString direct = jsonText(user.value(QStringLiteral("business_id")));
    if (!direct.isEmpty())
        return direct;
    const QString nested =
        jsonText(user.value(QStringLiteral("business")).toObject().value(QStringLiteral("id")));
    if (!nested.isEmpty())
        return nested;
    return std::nullopt;
}

// Restores the stored sign-in: without one the state is signed out; with one its business file is
// opened before the state becomes authenticated. A failure to open ends the sign-in.
QCoro::Task<> AuthProvider::checkAuth() {
    // The splash screen's restore can come while the first still waits for the file's check: it waits
    // for that one, then finds its business open, instead of checking the file again.
    while (_restoring)
        co_await qCoro(this, &AuthProvider::restoreFinished);
    // Nothing is awaited between the loop's last test and this line. When several callers are
    // waiting, the first to resume sets the flag and the next finds it set and waits again.
    _restoring = true;
    // Runs on every way out, early returns included. The flag is cleared before the signal because
    // the callers it wakes test the flag at once.
    const auto finished = qScopeGuard([this] {
        _restoring = false;
        emit restoreFinished();
    });
    if (!AuthService::instance().isAuthenticated()) {
        _user.reset();
        _status = AuthStatus::unauthenticated;
        notify();
        co_return;
    }
    const std::optional<UserSession> session = SessionService::instance().getActiveSession();
    _user =
        session ? std::optional<QJsonObject>(session->rawUser()) : AuthService::instance().getCurrentUser();
    // A session without a business id falls back to the id in the user's own data.
    std::optional<QString> businessId = session ? session->businessId() : std::nullopt;
    if (!businessId && _user)
        businessId = businessIdOf(*_user);
    // The splash screen asks again while the first restore's business is open: nothing changes.
    if (_status == AuthStatus::authenticated && AppDatabase::instance().isOpenFor(businessId))
        co_return;
    // A catch block may not contain co_await, so the failure is carried out of it and the sign-out
    // awaited below.
    std::optional<QString> failure;
    try {
        auto open = AppDatabase::instance().openBusiness(businessId);
        co_await std::move(open);
    } catch (const std::exception& e) {
        // A restore that cannot open the business's file must not leave the splash screen waiting.
        qWarning().noquote() << "AuthProvider: restoring the session failed: " + QString::fromUtf8(e.what());
        failure = QStringLiteral("Could not open the shop's data: ") + openFailure(e, QString());
    }
    if (failure) {
        // No sign-in left for the next start to restore, and no scheduler trying the file behind the
        // login page.
        auto signOut = endSignIn(failure);
        co_await std::move(signOut);
        co_return;
    }
    // Comes after the file is open, so that listeners reloading their data find this business's
    // file.
    BusinessDataHub::instance().announceBusinessChanged();
    _status = AuthStatus::authenticated;
    notify();
    startFirstPull();
}

// An exception becomes a failed result here, so completeSignIn has one kind of refusal to handle.
// The e-mail and password are taken by value because the coroutine outlives the caller's
// statement.
QCoro::Task<bool> AuthProvider::login(QString email, QString password) {
    _status = AuthStatus::authenticating;
    _errorMessage.reset();
    notify();
    AuthResult result;
    try {
        // Tasks are made before they are awaited: GCC 12 mishandles temporaries inside a co_await.
        auto request = AuthService::instance().login(email, password);
        result = co_await std::move(request);
    } catch (const std::exception& e) {
        result = AuthResult{false, QStringLiteral("Connection error: ") + QString::fromUtf8(e.what()),
                            std::nullopt};
    }
    const QString refused = QStringLiteral("Invalid credentials");
    auto finish = completeSignIn(std::move(result), refused);
    co_return co_await std::move(finish);
}

// Follows the same path as login, so a successful registration leaves the new user signed in with
// the file open.
QCoro::Task<bool> AuthProvider::registerBusiness(RegistrationRequest request) {
    _status = AuthStatus::authenticating;
    _errorMessage.reset();
    notify();
    AuthResult result;
    try {
        auto registration = AuthService::instance().registerBusiness(std::move(request));
        result = co_await std::move(registration);
    } catch (const std::exception& e) {
        result = AuthResult{false, QStringLiteral("Connection error: ") + QString::fromUtf8(e.what()),
                            std::nullopt};
    }
    const QString refused = QStringLiteral("Registration failed");
    auto finish = completeSignIn(std::move(result), refused);
    co_return co_await std::move(finish);
}

// Second half of login and registration. The user and the authenticated state are set only at the
// end, after the file, an optional copy and the scheduler have succeeded. Each false return has
// already stored a reason and notified, so callers need not report it.
QCoro::Task<bool> AuthProvider::completeSignIn(AuthResult result, QString refusedFallback) {
    if (!result.success) {
        // The service's own message comes first; the fallback serves only when it sent none.
        _errorMessage = result.message.value_or(refusedFallback);
        _status = AuthStatus::unauthenticated;
        notify();
        co_return false;
    }
    const QJsonObject user = result.user.value_or(QJsonObject());
    const std::optional<QString> businessId = businessIdOf(user);
    if (!businessId) {
        // Without a business there is no file of this user's to open; never fall back to another's.
        co_await AuthService::instance().logout();
        _user.reset();
        _errorMessage = noBusinessText;
        _status = AuthStatus::unauthenticated;
        notify();
        co_return false;
    }
    std::optional<QString> failure;
    try {
        // The old scheduler must stop before the file under it is switched to another business.
        SyncScheduler::instance().dispose();
        auto open = AppDatabase::instance().openBusiness(businessId);
        co_await std::move(open);
    } catch (const std::exception& e) {
        // Besides giving the text, openFailure remembers the path of a damaged file, which is what
        // offers the fresh copy on the login page.
        failure = openFailure(e, QStringLiteral("Connection error: "));
    }
    if (failure) {
        // The cloud took the sign-in but this computer cannot open the shop's file: end it as a
        // refused sign-in ends, with no token or session left behind.
        co_await AuthService::instance().logout();
        _user.reset();
        _errorMessage = *failure;
        _status = AuthStatus::unauthenticated;
        notify();
        co_return false;
    }
    // The file has opened, so a damaged one remembered from an earlier attempt no longer stands in
    // the way.
    _damagedFile.reset();
    // The copy comes before the scheduler, so no sync of its own runs into the file while it fills.
    const bool freshCopy = std::exchange(_pullEverything, false);
    // The flag was read and cleared in one step, so it serves this sign-in alone. On a stopped
    // copy, copyFromCloud has already ended the sign-in and set the message.
    if (freshCopy) {
        auto copy = copyFromCloud();
        const bool copied = co_await std::move(copy);
        if (!copied)
            co_return false;
    }
    try {
        co_await SyncScheduler::instance().initialize();
    } catch (const std::exception& e) {
        _user.reset();
        _errorMessage = QStringLiteral("Connection error: ") + QString::fromUtf8(e.what());
        _status = AuthStatus::unauthenticated;
        notify();
        co_return false;
    }
    _user = user;
    BusinessDataHub::instance().announceBusinessChanged();
    _status = AuthStatus::authenticated;
    _errorMessage.reset();
    notify();
    // A fresh copy has just pulled everything, so a first pull would only repeat it.
    if (!freshCopy)
        startFirstPull();
    co_return true;
}

// Fills the new file and keeps the progress text up to date. Success leaves the state
// authenticating for completeSignIn to finish; failure signs out.
QCoro::Task<bool> AuthProvider::copyFromCloud() {
    // The sign-in waits for the copy, so nobody works in a file that is still filling up.
    const auto showProgress = [this](int merged) {
        _copyProgress =
            QStringLiteral("Copying the shop's data from the cloud: %1 changes so far...").arg(merged);
        notify();
    };
    // Shows the text with 0 changes at once, before the first report from the pull.
    showProgress(0);
    auto pull = SyncService::instance().pullEverything(showProgress);
    const SyncResult result = co_await std::move(pull);
    _copyProgress.reset();
    // Kept after a failure so that the login page still offers the copy, and startFreshCopy can
    // resume it although no damaged file is left.
    _copyUnfinished = !result.success;
    if (result.success) {
        qInfo().noquote() << "AuthProvider: " + result.message;
        co_return true;
    }
    // What was copied stays in the new file; the next fresh copy goes on from there.
    auto signOut = endSignIn(QStringLiteral("The fresh copy from the cloud stopped (%1). The changes copied "
                                            "so far are kept; start the fresh copy again to go on.")
                                 .arg(result.message));
    co_await std::move(signOut);
    co_return false;
}

// A damaged file is moved away and a full pull asked for; an unfinished copy only asks for the
// pull, keeping its file; with neither this is a plain login.
QCoro::Task<bool> AuthProvider::startFreshCopy(QString email, QString password) {
    if (_damagedFile) {
        try {
            // Must come before the login, which opens the business's file: with the damaged one
            // still in place it would meet the same file again. If the move throws, the path stays
            // remembered and the user can try once more.
            const QString kept = DatabaseManager::setAsideDamagedFile(*_damagedFile);
            qInfo().noquote() << "AuthProvider: the damaged business file is kept as " + kept;
        } catch (const std::exception& e) {
            _errorMessage = QString::fromUtf8(e.what());
            notify();
            co_return false;
        }
        _damagedFile.reset();
        _pullEverything = true;
    } else if (_copyUnfinished) {
        _pullEverything = true;
    }
    auto signIn = login(std::move(email), std::move(password));
    const bool signedIn = co_await std::move(signIn);
    // A login that fails early never reaches the point where the flag is used up. Left set, it
    // would turn the next ordinary login into a full copy.
    _pullEverything = false;
    co_return signedIn;
}

// Gives the text to show for a file that would not open. A BusinessFileError speaks for itself and
// goes without the prefix; other errors get it.
QString AuthProvider::openFailure(const std::exception& error, const QString& prefix) {
    if (const auto* refused = dynamic_cast<const BusinessFileError*>(&error)) {
        if (refused->kind() == BusinessFileError::Kind::damaged)
            _damagedFile = refused->path();
        return refused->message();
    }
    return prefix + QString::fromUtf8(error.what());
}

QCoro::Task<> AuthProvider::logout() {
    auto signOut = endSignIn(std::nullopt);
    co_await std::move(signOut);
}

// Stops the scheduler before closing the file, so no new sync is started on a closed one. The
// state changes only after the logout was awaited. A null reason, as in logout(), leaves the login
// page without an error.
QCoro::Task<> AuthProvider::endSignIn(std::optional<QString> reason) {
    SyncScheduler::instance().dispose();
    AppDatabase::instance().close();
    co_await AuthService::instance().logout();
    BusinessDataHub::instance().announceSignedOut();
    _user.reset();
    _status = AuthStatus::unauthenticated;
    _errorMessage = std::move(reason);
    notify();
}

QCoro::Task<AuthResult> AuthProvider::updateProfile(QString name, std::optional<QString> phone) {
    auto update = AuthService::instance().updateProfile(std::move(name), std::move(phone));
    AuthResult result = co_await std::move(update);
    if (result.success) {
        const QJsonObject changes = result.user.value_or(QJsonObject());
        // Read after the await, so the merge starts from the user as it is now. Only the members
        // sent back are replaced: name "A" and phone "1" with a change of phone to "2" keep the
        // name. A nested object is replaced whole.
        QJsonObject merged = _user.value_or(QJsonObject());
        for (auto it = changes.begin(); it != changes.end(); ++it)
            merged.insert(it.key(), it.value());
        _user = merged;
        notify();
    }
    co_return result;
}

QCoro::Task<AuthResult> AuthProvider::updatePassword(QString currentPassword, QString newPassword,
                                                     QString confirmation) {
    // Neither the user nor the state changes here; the caller gets the result and shows it.
    auto update = AuthService::instance().updatePassword(std::move(currentPassword), std::move(newPassword),
                                                         std::move(confirmation));
    co_return co_await std::move(update);
}

// The flag alone silences changed(); cutting the connections also keeps a late service signal from
// signing out.
void AuthProvider::dispose() {
    _disposed = true;
    disconnect(_unauthorizedConnection);
    disconnect(_tamperConnection);
}

void AuthProvider::_onTokenExpired() {
    forceSignOut(tokenExpiredText);
}

void AuthProvider::_onTamperDetected() {
    forceSignOut(tamperText);
}

// Awaits nothing, unlike endSignIn, so the state is already signed out when the service's signal
// returns. The reason stays as the error for the login page.
void AuthProvider::forceSignOut(const QString& reason) {
    SyncScheduler::instance().dispose();
    BusinessDataHub::instance().announceSignedOut();
    _user.reset();
    _status = AuthStatus::unauthenticated;
    _errorMessage = reason;
    notify();
}

// A missing member and one that is not text both give the fallback; an empty text is returned as
// it is.
QString AuthProvider::userText(const char* member, const QString& fallback) const {
    if (!_user)
        return fallback;
    const QJsonValue value = _user->value(QLatin1String(member));
    return value.isString() ? value.toString() : fallback;
}

QString AuthProvider::userName() const {
    return userText("name", QStringLiteral("User"));
}

QString AuthProvider::userRole() const {
    return userText("role", QStringLiteral("Admin"));
}

QString AuthProvider::businessName() const {
    if (_user) {
        const QJsonValue name =
            _user->value(QStringLiteral("business")).toObject().value(QStringLiteral("name"));
        if (name.isString())
            return name.toString();
    }
    return QStringLiteral("Retailer Store");
}

QString AuthProvider::userEmail() const {
    return userText("email", QString());
}

QString AuthProvider::userPhone() const {
    return userText("phone", QString());
}

// Turns an unknown business into an empty text, where businessIdOf gives nullopt.
QString AuthProvider::businessId() const {
    return _user ? businessIdOf(*_user).value_or(QString()) : QString();
}
