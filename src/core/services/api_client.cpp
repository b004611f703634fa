#include "core/services/api_client.h"

#include "build_config.h"
#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"
#include "core/platform/timer_service.h"
#include "core/services/api_error.h"
#include "core/services/auth_service.h"
#include "core/services/http_exchange.h"
#include "core/services/secure_storage_service.h"
#include "core/services/transport_security.h"

#include <QCoroSignal>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {
const QString kDefaultApiPath = QStringLiteral("/voderovevir/public/api/v1");

// The bearer token must never cross the network in clear text.
void requireSafeTarget(const QUrl& url, const QString& baseUrl) {
    if (!url.isValid() || url.host().isEmpty())
        throw ApiError(ApiError::Kind::Transport,
                       QStringLiteral("The cloud address \"%1\" is not a valid URL.").arg(baseUrl));
    if (TransportSecurity::allows(url))
        return;
    throw ApiError(
        ApiError::Kind::Transport,
        QStringLiteral("Refusing to contact \"%1\": the cloud must be reached over https (plain http "
                       "only to this computer).")
            .arg(baseUrl));
}

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// The path as given, without its query: what the sign-in exemption looks at.
QString pathWithoutQuery(const QString& path) {
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    return query < 0 ? path : path.left(query);
}
} // namespace

ApiClient& ApiClient::instance() {
    static ApiClient client;
    return client;
}

QString ApiClient::getBaseUrl() const {
    if (const std::optional<QString> stored = Platform::preferences().getString(baseUrlKey))
        return *stored;
    return QString::fromUtf8(BuildConfig::apiHost) + kDefaultApiPath;
}

std::optional<QString> ApiClient::getToken() const {
    const std::optional<QString> token = SecureStorageService::instance().getSecureString(tokenKey);
    if (!token || token->isEmpty())
        return std::nullopt;
    return token;
}

bool ApiClient::saveToken(const QString& token) {
    return SecureStorageService::instance().setSecureString(tokenKey, token);
}

bool ApiClient::isUsableToken(const QString& token) {
    return !token.isEmpty() && std::all_of(token.begin(), token.end(),
                                           [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
}

void ApiClient::clearToken() {
    SecureStorageService::instance().remove(tokenKey);
}

ApiResponse::Headers ApiClient::_headers() const {
    ApiResponse::Headers headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    if (const std::optional<QString> token = getToken())
        headers.append({"Authorization", "Bearer " + token->toUtf8()});
    return headers;
}

void ApiClient::_handleResponseStatus(const QString& path, const ApiResponse& response) {
    if (response.statusCode() != 401)
        return;
    const QString lowerPath = pathWithoutQuery(path).toLower();
    if (lowerPath.contains(QStringLiteral("/auth/login")) ||
        lowerPath.contains(QStringLiteral("/auth/register")))
        return;
    AuthService::instance().handleUnauthorized();
}

QCoro::Task<ApiResponse> ApiClient::get(QString path) {
    co_return co_await send("GET", std::move(path), std::nullopt);
}

QCoro::Task<ApiResponse> ApiClient::post(QString path, std::optional<ApiBody> body) {
    // Without a body the request goes out empty rather than as the text "null".
    std::optional<QByteArray> json =
        body ? std::optional<QByteArray>(body->json()) : std::optional<QByteArray>(QByteArray());
    co_return co_await send("POST", std::move(path), std::move(json));
}

QCoro::Task<ApiResponse> ApiClient::put(QString path, ApiBody body) {
    co_return co_await send("PUT", std::move(path), body.json());
}

QCoro::Task<ApiResponse> ApiClient::send(QByteArray verb, QString path, std::optional<QByteArray> body) {
    const QString baseUrl = getBaseUrl();
    const QUrl url(baseUrl + path);
    requireSafeTarget(url, baseUrl);

    // A connection of its own for every request, and exactly one attempt: a request the server may
    // have carried out is never sent again (a push would be stored twice). A redirect is returned as
    // received, never followed with the bearer header. The coroutine resumes from the exchange's own
    // signal, so it may only be deleted later, from the event loop.
    // A refusal concerns the sign-in whose token went out: one made while the request was open (another
    // business's, say) is not ended by it.
    const std::optional<QString> sentToken = getToken();
    const std::unique_ptr<HttpExchange, DeleteLater> exchange(new HttpExchange(verb, url, _headers(), body));
    bool timedOut = false;
    // The limit covers the whole answer, not just silence on the line, and never ends it early.
    const std::unique_ptr<PlatformTimer> limit =
        Platform::timers().startPrecise(timeLimitSeconds * 1000, [&exchange, &timedOut] {
            timedOut = true;
            exchange->abort(QStringLiteral("timed out"));
        });
    exchange->start();
    co_await qCoro(exchange.get(), &HttpExchange::finished);

    if (timedOut)
        throw ApiError(
            ApiError::Kind::Timeout,
            QStringLiteral("Request to %1 timed out after %2 seconds.").arg(path).arg(timeLimitSeconds));
    if (const std::optional<QString> error = exchange->error())
        throw ApiError(ApiError::Kind::Transport, *error);
    ApiResponse response(exchange->statusCode(), exchange->headers(), exchange->body());
    if (getToken() == sentToken)
        _handleResponseStatus(path, response);
    co_return response;
}
