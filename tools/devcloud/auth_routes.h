#pragma once

class AccountStore;
class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

// The account endpoints: POST /auth/login, /auth/register and /auth/logout, PUT /auth/profile and
// /auth/password.
class AuthRoutes {
public:
    AuthRoutes(QHttpServer& server, AccountStore& accounts);

private:
    QHttpServerResponse login(const QHttpServerRequest& request);
    QHttpServerResponse registerBusiness(const QHttpServerRequest& request);
    QHttpServerResponse logout(const QHttpServerRequest& request);
    QHttpServerResponse updateProfile(const QHttpServerRequest& request);
    QHttpServerResponse updatePassword(const QHttpServerRequest& request);

    AccountStore& _accounts;
};
