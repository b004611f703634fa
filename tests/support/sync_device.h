#pragma once

#include "core/models/user_session.h"
#include "core/services/auth_result.h"
#include "support/in_memory_preferences_store.h"
#include "support/temp_folders.h"

#include <QString>

#include <memory>
#include <optional>

class SqlConnection;

// One installation of the program: its own folders (so its own business file) and its own preferences
// store (so its own token, session and sync times). Several devices share one process by taking turns:
// activate() makes a device the current one, as if the program ran on that computer.
class SyncDevice {
public:
    explicit SyncDevice(const QString& cloudBaseUrl);

    void activate();
    // Registers a new store with its administrator ("secret-pass-1"), signed in on this device, and runs
    // the first pull of its new file.
    AuthResult registerStore(const QString& email, const QString& businessName,
                             const QString& phone = QString(), const QString& registrationNo = QString());
    AuthResult signIn(const QString& email);

    std::optional<QString> businessId() const;
    std::shared_ptr<SqlConnection> db();

    static inline const QString password = QStringLiteral("secret-pass-1");

private:
    void adoptSignIn(const AuthResult& result);

    TempFolders _folders;
    InMemoryPreferencesStore _preferences;
    std::optional<UserSession> _session;
};
