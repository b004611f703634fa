#include "support/sync_device.h"

#include "core/database/app_database.h"
#include "core/platform/platform.h"
#include "core/services/api_client.h"
#include "core/services/auth_service.h"
#include "core/services/registration_request.h"
#include "core/services/session_service.h"
#include "features/sync/services/sync_service.h"

#include <QCoroTask>

SyncDevice::SyncDevice(const QString& cloudBaseUrl) {
    _preferences.setString(ApiClient::baseUrlKey, cloudBaseUrl);
}

void SyncDevice::activate() {
    // Another device of the same business has a file of the same name: close it before the folders change.
    AppDatabase::instance().close();
    Platform::setFolders(&_folders);
    Platform::setPreferences(&_preferences);
    if (_session)
        SessionService::instance().saveActiveSession(*_session);
    else
        SessionService::instance().clearActiveSession();
    AppDatabase::instance().switchBusiness(businessId());
}

AuthResult SyncDevice::registerStore(const QString& email, const QString& businessName, const QString& phone,
                                     const QString& registrationNo) {
    activate();
    RegistrationRequest request;
    request.businessName = businessName;
    request.name = QStringLiteral("Owner");
    request.email = email;
    request.phone = phone;
    request.registrationNo = registrationNo;
    request.password = password;
    const AuthResult result = QCoro::waitFor(AuthService::instance().registerBusiness(request));
    adoptSignIn(result);
    // As the program's first sync after a registration: the new file takes its cursor (and the shop's
    // registration, when the cloud made one) before anything is written in it.
    if (result.success)
        QCoro::waitFor(SyncService::instance().pullFromCloud());
    return result;
}

AuthResult SyncDevice::signIn(const QString& email) {
    activate();
    const AuthResult result = QCoro::waitFor(AuthService::instance().login(email, password));
    adoptSignIn(result);
    return result;
}

void SyncDevice::adoptSignIn(const AuthResult& result) {
    if (!result.success)
        return;
    _session = SessionService::instance().getActiveSession();
    AppDatabase::instance().switchBusiness(businessId());
}

std::optional<QString> SyncDevice::businessId() const {
    return _session ? _session->businessId() : std::nullopt;
}

std::shared_ptr<SqlConnection> SyncDevice::db() {
    return AppDatabase::instance().database();
}
