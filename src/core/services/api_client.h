#pragma once

#include "core/services/api_body.h"
#include "core/services/api_response.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The one HTTP client of the cloud REST API. Joins the base URL with the path, sends the JSON and bearer
// headers, limits each request to a total of 15 seconds, and ends the sign-in when the cloud answers 401
// to anything but sign-in or registration. It keeps no state between requests.
//
// Raises ApiError for a time-out or a failed transfer; an HTTP error status is an answer, not an error.
// The bearer token only travels over https, or over plain http to a loopback address (127.0.0.1, ::1;
// not the name localhost): any other base URL fails the call before anything is sent.
class ApiClient {
public:
    static ApiClient& instance();

    static inline const QString baseUrlKey = QStringLiteral("retailer_api_base_url");
    static inline const QString tokenKey = QStringLiteral("retailer_jwt_token");
    static constexpr int timeLimitSeconds = 15;

    QString getBaseUrl() const;
    // None when absent, empty, or failing its check in the sealed store.
    std::optional<QString> getToken() const;
    // False when the sealed store could not keep it.
    bool saveToken(const QString& token);
    // A token the Authorization header can carry as it stands: visible ASCII only, no blank, no line
    // break, not empty.
    static bool isUsableToken(const QString& token);
    void clearToken();

    // The path begins with "/" and carries its query, if any.
    QCoro::Task<ApiResponse> get(QString path);
    QCoro::Task<ApiResponse> post(QString path, std::optional<ApiBody> body = std::nullopt);
    QCoro::Task<ApiResponse> put(QString path, ApiBody body);

private:
    ApiClient() = default;

    ApiResponse::Headers _headers() const;
    void _handleResponseStatus(const QString& path, const ApiResponse& response);
    QCoro::Task<ApiResponse> send(QByteArray verb, QString path, std::optional<QByteArray> body);
};
