#pragma once

#include "core/models/user_session.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The active session of the signed-in user, held in memory and sealed in the preferences store so that
// it survives a restart, and the list of businesses signed in to on this computer. No failure reaches
// the caller: each is written to the console.
class SessionService {
public:
    static SessionService& instance();

    std::optional<UserSession> getActiveSession();
    std::optional<QString> getActiveBusinessId();
    // Held in memory even when the sealed write fails, which answers false; records the business as known.
    bool saveActiveSession(const UserSession& session);
    void clearActiveSession();
    void registerKnownBusiness(const QString& businessId, const QString& businessName);
    // Merges a user map from a profile change into the active session and the stored user data.
    void updateUserProfile(const QJsonObject& user);

    static inline const QString activeSessionKey = QStringLiteral("retailer_active_session");
    static inline const QString knownBusinessesKey = QStringLiteral("retailer_known_businesses");
    static inline const QString userDataKey = QStringLiteral("retailer_user_data");

private:
    SessionService() = default;

    std::optional<UserSession> _active;
};
