#pragma once

class AccountStore;
class DevcloudSync;
class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

// The account endpoints: POST /auth/login, /auth/register and /auth/logout, PUT /auth/profile and
// /auth/password. A business registered with a valid GSTIN gets its own GST registration row, which
// its devices pull.
class AuthRoutes {
public:
    AuthRoutes(QHttpServer& server, AccountStore& accounts, DevcloudSync& sync);

private:
    QHttpServerResponse login(const QHttpServerRequest& request);
    QHttpServerResponse registerBusiness(const QHttpServerRequest& request);
    QHttpServerResponse logout(const QHttpServerRequest& request);
    QHttpServerResponse updateProfile(const QHttpServerRequest& request);
    QHttpServerResponse updatePassword(const QHttpServerRequest& request);

    AccountStore& _accounts;
    DevcloudSync& _sync;
};
