/*
 * Keeps the signed-in session in one memory copy backed by a sealed entry in SecureStorageService.
 * Reads fill the copy on first use and then answer from it; saves replace the copy first and then
 * write. A successful save also records the session's business in a separate known list, and a
 * profile change runs through the same save.
 */
#include "core/services/session_service.h"

#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/services/secure_storage_service.h"

#include <QDebug>
#include <QJsonDocument>

#include <exception>

namespace {
void logFailure(const char* what, const std::exception& error) {
    qDebug().noquote() << QStringLiteral("[SessionService] %1: %2")
                              .arg(QString::fromUtf8(what), QString::fromUtf8(error.what()));
}
} // namespace

SessionService& SessionService::instance() {
    static SessionService service;
    return service;
}

// A failed or empty read leaves _active unset, so the next call tries the store again.
std::optional<UserSession> SessionService::getActiveSession() {
    if (_active)
        return _active;
    try {
        const std::optional<QJsonObject> stored =
            SecureStorageService::instance().getSecureJson(activeSessionKey);
        if (!stored)
            return std::nullopt;
        _active = UserSession::fromJson(*stored);
        return _active;
    } catch (const std::exception& error) {
        logFailure("Error reading active session", error);
        return std::nullopt;
    }
}

// None covers both cases: no session, and a session without a business.
std::optional<QString> SessionService::getActiveBusinessId() {
    const std::optional<UserSession> session = getActiveSession();
    return session ? session->businessId() : std::nullopt;
}

bool SessionService::saveActiveSession(const UserSession& session) {
    _active = session;
    try {
        // The text is stored as written so that its member order survives.
        if (!SecureStorageService::instance().setSecureString(activeSessionKey, session.toJson()))
            return false;
        const std::optional<QString>& businessId = session.businessId();
        // A session without a business id is saved but not listed. If the name is absent, id "7"
        // is listed as "Business #7"; an empty name is kept as it is.
        if (businessId && !businessId->isEmpty())
            registerKnownBusiness(
                *businessId, session.businessName().value_or(QStringLiteral("Business #") + *businessId));
        return true;
    } catch (const std::exception& error) {
        logFailure("Error saving active session", error);
        return false;
    }
}

// The known businesses and the stored user data stay.
void SessionService::clearActiveSession() {
    _active.reset();
    try {
        SecureStorageService::instance().remove(activeSessionKey);
    } catch (const std::exception& error) {
        logFailure("Error clearing active session", error);
    }
}

void SessionService::registerKnownBusiness(const QString& businessId, const QString& businessName) {
    try {
        SecureStorageService& store = SecureStorageService::instance();
        // The whole list is read, changed and written back; a missing or unreadable one starts
        // again as empty.
        QJsonObject known = store.getSecureJson(knownBusinessesKey).value_or(QJsonObject());
        // Entries are keyed by id, so signing in again replaces the name and time instead of
        // adding a second entry.
        known.insert(businessId, QJsonObject{{QStringLiteral("id"), businessId},
                                             {QStringLiteral("name"), businessName},
                                             {QStringLiteral("last_login"),
                                              UserSession::localTimeText(Platform::clock().now())}});
        store.setSecureJson(knownBusinessesKey, known);
    } catch (const std::exception& error) {
        logFailure("Error registering known business", error);
    }
}

void SessionService::updateUserProfile(const QJsonObject& user) {
    const std::optional<UserSession> session = getActiveSession();
    if (!session)
        return;
    QJsonObject merged = session->rawUser();
    // Merges top-level members only: {"a":1,"b":2} with {"b":3} gives {"a":1,"b":3}, and a nested
    // object is replaced whole.
    for (auto it = user.begin(); it != user.end(); ++it)
        merged.insert(it.key(), it.value());
    saveActiveSession(session->withProfile(merged));
    // Written even when saving the session failed.
    SecureStorageService::instance().setSecureJson(userDataKey, merged);
}
