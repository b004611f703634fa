/*
 * Runs two devices against one local cloud and swaps the process-wide seams back at the end.
 * open() has to succeed before first() or second() is used, since it creates both. push() and
 * pull() block until the sync service's task has finished.
 */
#include "support/shop_tills.h"

#include "core/database/app_database.h"
#include "core/platform/platform.h"
#include "core/services/session_service.h"
#include "features/sync/services/sync_service.h"

#include <QCoroTask>

// The current seams are remembered here, so this object must be created after the fixture has
// installed its own and must go before they do.
ShopTills::ShopTills() : _folders(Platform::folders()), _preferences(Platform::preferences()) {}

// The session and the file are let go before the fixture's seams return. The members are destroyed
// after this body: the tills first, then the cloud.
ShopTills::~ShopTills() {
    SessionService::instance().clearActiveSession();
    AppDatabase::instance().close();
    Platform::setFolders(&_folders);
    Platform::setPreferences(&_preferences);
}

std::optional<QString> ShopTills::open() {
    if (!_cloud.start())
        return _cloud.errorString();
    _first = std::make_unique<SyncDevice>(_cloud.baseUrl());
    _second = std::make_unique<SyncDevice>(_cloud.baseUrl());
    const QString email = QStringLiteral("owner@tills.example");
    const AuthResult registered = _first->registerStore(email, QStringLiteral("Asha Kirana"));
    if (!registered.success)
        return registered.message.value_or(QStringLiteral("registration failed"));
    const AuthResult signedIn = _second->signIn(email);
    if (!signedIn.success)
        return signedIn.message.value_or(QStringLiteral("sign-in failed"));
    // The second till was the last to sign in, so the first is made active explicitly.
    _first->activate();
    return std::nullopt;
}

SyncResult ShopTills::push() {
    return QCoro::waitFor(SyncService::instance().pushToCloud());
}

SyncResult ShopTills::pull() {
    return QCoro::waitFor(SyncService::instance().pullFromCloud());
}
