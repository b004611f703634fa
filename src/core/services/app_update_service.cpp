/*
 * Asks the update server for a newer release, downloads its installer and starts it once the
 * digest matches. checkAndNotifyIfAvailable() runs checkForUpdate(), which judges the server's
 * answer against the installed version, and hands an offer to the presenter. downloadAndInstall()
 * is a separate entry: it settles address, digest and folder, lets download() stream the file, and
 * passes the path and the received digest to verifyAndStart(). Both halves share the installed
 * version kept in the preferences: a started installer is recorded there, and the next check reads
 * it.
 */
#include "core/services/app_update_service.h"

#include "build_config.h"
#include "core/platform/app_version.h"
#include "core/platform/clock.h"
#include "core/platform/file_launcher.h"
#include "core/platform/folders.h"
#include "core/platform/platform.h"
#include "core/platform/preferences_store.h"
#include "core/platform/private_files.h"
#include "core/platform/timer_service.h"
#include "core/services/api_response.h"
#include "core/services/app_update_presenter.h"
#include "core/services/download_cancellation.h"
#include "core/services/http_exchange.h"
#include "core/services/transport_security.h"

#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <stdexcept>

namespace {
const QString kDefaultBasePath = QStringLiteral("/superadmin/superadminapi/public/api/v1");
const QString kProduct = QStringLiteral("dezedo-dod-eva");
const QString kChannel = QStringLiteral("stable");
const QByteArray kStubMarker = QByteArrayLiteral("QIRA-RELEASE-MANIFEST");
constexpr qint64 kStubSizeLimit = 4096;
constexpr double kMebibyte = 1048576.0;
constexpr int kMaxRedirects = 5;
constexpr qint64 kDownloadReadAhead = 4 * 1024 * 1024;
constexpr qint64 kCheckReadAhead = 1024 * 1024;

// A reply may end inside one of its own event handlers (a queued abort), so neither it nor its manager
// may be deleted while this task goes on from there.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
using NetworkManager = std::unique_ptr<QNetworkAccessManager, DeleteLater>;

QString unsafeSourceMessage(const QString& url) {
    return QStringLiteral(
               "Refusing to download the installer from \"%1\": updates must come over https (plain "
               "http only from this computer).")
        .arg(url);
}

// The update server's root: the base URL without its API suffix.
QString serverRoot(const QString& baseUrl) {
    static const QRegularExpression apiSuffix(QStringLiteral("/api/v1/?$"));
    return QString(baseUrl).remove(apiSuffix);
}

bool pointsAtThisComputer(const QString& url) {
    return url.contains(QStringLiteral("127.0.0.1")) || url.contains(QStringLiteral("localhost"));
}

// Replaces each character other than ASCII letters, digits, dot, hyphen and underscore, one for
// one, so a version name from the server cannot bring a path separator into the file name:
// 2.1/beta becomes 2.1_beta.
QString sanitizedForFileName(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                          u == '.' || u == '-' || u == '_';
        if (!keep)
            c = QLatin1Char('_');
    }
    return result;
}

QString megabytes(double bytes) {
    return QString::number(bytes / kMebibyte, 'f', 1);
}

// Recognises release metadata served in place of a program. An unreadable, larger or non-UTF-8
// file is no stub here, and verifyAndStart() goes on to the digest.
bool isStub(const QString& filePath) {
    QFile file(filePath);
    if (file.size() >= kStubSizeLimit || !file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    return !decoder.hasError() && text.contains(QLatin1String(kStubMarker));
}

// Feeds the file through the hash in pieces, so a large installer is not loaded whole. The result
// is lower-case hex, which is why verifyAndStart() lower-cases the release's digest before
// comparing.
std::optional<QString> sha256OfFile(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}
} // namespace

AppUpdateService& AppUpdateService::instance() {
    static AppUpdateService service;
    return service;
}

// A stored setting wins over the built-in host. downloadAndInstall() puts whichever comes out
// through TransportSecurity before it fetches an installer.
QString AppUpdateService::getUpdateBaseUrl() const {
    if (const std::optional<QString> stored = Platform::preferences().getString(baseUrlKey))
        return *stored;
    return QString::fromUtf8(BuildConfig::otaHost) + kDefaultBasePath;
}

// Weighs the version the program reports against the one last recorded in the preferences and
// answers with the higher code. With build 12 and a stored 10, the store is raised to 12 and 12 is
// returned; with a stored 15, the answer is 15 and the store stays as it is. So a call may write
// to the preferences.
AppVersionInfo AppUpdateService::getCurrentVersionInfo() {
    QString name;
    QString build;
    qint64 code = 1;
    try {
        name = Platform::appVersion().versionName();
        build = Platform::appVersion().buildNumber();
        if (name.isEmpty())
            name = QStringLiteral("1.0.0");
        if (build.isEmpty())
            build = QStringLiteral("1");
        bool ok = false;
        code = build.toLongLong(&ok);
        if (!ok)
            code = 1;
    } catch (const std::exception& error) {
        qDebug().noquote() << "AppUpdateService: Could not read the program's version:" << error.what();
        name = QStringLiteral("1.0.0");
        build = QStringLiteral("1");
        code = 1;
    }

    PreferencesStore& store = Platform::preferences();
    const qint64 storedCode = store.getInt(installedVersionCodeKey).value_or(0);
    const QString storedName = store.getString(installedVersionNameKey).value_or(QString());
    if (code > storedCode) {
        store.setInt(installedVersionCodeKey, code);
        store.setString(installedVersionNameKey, name);
        if (const QString error = store.lastWriteError(); !error.isEmpty())
            qDebug().noquote() << "AppUpdateService: Could not store the installed version:" << error;
        return {build, code, name};
    }
    // Here the stored code is at least the program's own, as it is after recordInstalledVersion()
    // has noted a newer release whose installer was started. Answering with it keeps the next
    // check from offering that same release again.
    if (storedCode > 0)
        return {QString::number(storedCode), storedCode, storedName.isEmpty() ? name : storedName};
    // Reached only when neither code is above zero, for example build 0 with nothing stored. The
    // names then decide, and the stored one is used only if it is strictly higher.
    if (!storedName.isEmpty() && compareVersionStrings(storedName, name) == 1)
        return {build, code, storedName};
    return {build, code, name};
}

// Compares piece by piece as numbers, not as text, so 1.10.0 is above 1.9.0. Characters other than
// digits and dots are dropped first, so v1.2 equals 1.2.0. Answers 1, -1 or 0.
int AppUpdateService::compareVersionStrings(const QString& a, const QString& b) {
    static const QRegularExpression notVersion(QStringLiteral("[^0-9.]"));
    const QStringList left = QString(a).remove(notVersion).split(QLatin1Char('.'));
    const QStringList right = QString(b).remove(notVersion).split(QLatin1Char('.'));
    const qsizetype length = qMax(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i) {
        // An empty piece, a missing one or one too long to read counts 0.
        const qint64 x = left.value(i).toLongLong();
        const qint64 y = right.value(i).toLongLong();
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

// The codes decide when both are known and differ, and the names are not looked at: release 12
// against 10 is newer whatever it is called. With equal or unknown codes the names decide.
bool AppUpdateService::isReleaseNewer(const AppUpdateModel& release, qint64 currentVersionCode,
                                      const QString& currentVersionName) {
    const qint64 releaseCode = release.versionCode();
    if (releaseCode > 0 && currentVersionCode > 0 && releaseCode != currentVersionCode)
        return releaseCode > currentVersionCode;
    if (!release.versionName().isEmpty() && !currentVersionName.isEmpty()) {
        const int order = compareVersionStrings(release.versionName(), currentVersionName);
        if (order != 0)
            return order == 1;
    }
    // Names equal or missing: an equal code is not newer, while release code 5 against an unknown
    // 0 is.
    return releaseCode > currentVersionCode;
}

// Failures end as an empty model with a message instead of a std::exception, so
// checkAndNotifyIfAvailable() can record and show them without a catch of its own.
QCoro::Task<AppUpdateModel> AppUpdateService::checkForUpdate() {
    try {
        const AppVersionInfo current = getCurrentVersionInfo();
        QUrl base(getUpdateBaseUrl());
        // A stored base URL may carry a query or fragment; left in, the path appended below would
        // end up inside it.
        base.setQuery(QString());
        base.setFragment(QString());
        QUrl url(base.toString() + QStringLiteral("/releases/check-update"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("product"), kProduct);
        query.addQueryItem(QStringLiteral("platform"), platformName);
        query.addQueryItem(QStringLiteral("version_code"), QString::number(current.versionCode));
        query.addQueryItem(QStringLiteral("build_number"), QString::number(current.versionCode));
        query.addQueryItem(QStringLiteral("channel"), kChannel);
        url.setQuery(query);

        QNetworkRequest request(url);
        request.setRawHeader("Accept", "application/json");
        bool timedOut = false;
        const NetworkManager manager(new QNetworkAccessManager);
        QNetworkReply* reply = manager->get(request);
        // The limit covers the whole answer, body included. The abort is queued so that the timer's own
        // call has returned before this task goes on.
        const std::unique_ptr<PlatformTimer> limit =
            Platform::timers().start(checkTimeLimitSeconds * 1000, false, [reply, &timedOut] {
                timedOut = true;
                QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            });
        // The answer is held whole, so it has the cloud's limit: it is taken as it arrives, with little
        // read ahead, and a larger one ends as it passes the limit.
        reply->setReadBufferSize(kCheckReadAhead);
        QByteArray body;
        bool tooLarge = false;
        const QMetaObject::Connection sizeWatch =
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &body, &tooLarge] {
                if (tooLarge)
                    return;
                body += reply->readAll();
                // A missing length reads as 0, so then only the bytes received count. An announced
                // length over the limit ends the transfer at the first chunk.
                const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                if (body.size() <= HttpExchange::maxBodyBytes && announced <= HttpExchange::maxBodyBytes)
                    return;
                tooLarge = true;
                body.clear();
                QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
            });
        co_await reply;
        QObject::disconnect(sizeWatch);

        // The flags come before the status: an aborted reply may still hold a status of 200 with
        // only part of its body.
        if (timedOut)
            throw std::runtime_error(
                QStringLiteral("no answer within %1 seconds").arg(checkTimeLimitSeconds).toStdString());
        if (tooLarge)
            throw std::runtime_error(QStringLiteral("the answer is larger than %1 MB")
                                         .arg(HttpExchange::maxBodyBytes / (1024 * 1024))
                                         .toStdString());
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            throw std::runtime_error(reply->errorString().toStdString());
        // Returned and not thrown, so that the message names the status and is not prefixed with
        // the text for a failed connection. checkAndNotifyIfAvailable() looks for that wording.
        if (status.toInt() != 200)
            co_return AppUpdateModel::empty(QStringLiteral("Server returned status %1").arg(status.toInt()));

        const ApiResponse response(status.toInt(), reply->rawHeaderPairs(), body + reply->readAll());
        const std::optional<QJsonObject> answer = response.jsonObject();
        if (!answer)
            throw std::runtime_error("the answer is not a JSON object");
        const AppUpdateModel release = AppUpdateModel::fromJson(*answer);

        // The server's flag alone does not make an offer: a release it marks as available must
        // also fit this platform and be newer than the installed version. Each refusal carries the
        // message a manual check shows.
        if (!release.updateAvailable())
            co_return release.withoutOffer(QStringLiteral("Application is up to date."));
        if (!release.isCompatibleWithPlatform())
            co_return release.withoutOffer(
                QStringLiteral("A newer release exists, but it is not built for this device (%1).")
                    .arg(platformName));
        if (!isReleaseNewer(release, current.versionCode, current.versionName))
            co_return release.withoutOffer(
                QStringLiteral("You are already running the latest build (%1 - Build %2).")
                    .arg(current.versionName)
                    .arg(current.versionCode));
        co_return release;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << "Error checking update:" << text;
        co_return AppUpdateModel::empty(QStringLiteral("Could not connect to update server: ") + text);
    }
}

QString AppUpdateService::downloadUrlFor(const AppUpdateModel& release, const QString& baseUrl) {
    if (!release.releaseId().isEmpty()) {
        // Encoded, so that an id cannot reach another path of the server.
        return baseUrl + QStringLiteral("/releases/") +
               QString::fromLatin1(QUrl::toPercentEncoding(release.releaseId())) +
               QStringLiteral("/download");
    }
    const QString url = release.downloadUrl();
    if (url.isEmpty())
        return {};
    // A relative address is joined to the server root, not to the API path: with a base ending in
    // /public/api/v1, files/a.exe becomes /public/files/a.exe.
    if (!url.startsWith(QStringLiteral("http://")) && !url.startsWith(QStringLiteral("https://")))
        return serverRoot(baseUrl) + (url.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
               url;
    // A release made on a developer's machine names that machine; fetch it from the update server instead.
    if (pointsAtThisComputer(url) && !pointsAtThisComputer(baseUrl))
        return serverRoot(baseUrl) + QUrl(url).path(QUrl::FullyEncoded);
    return url;
}

std::optional<QString> AppUpdateService::privateInstallerFolder() {
    const QString support = Platform::folders().applicationSupport();
    if (support.isEmpty())
        return std::nullopt;
    const QString folder = QDir(support).filePath(QStringLiteral("updates"));
    // The program's own folder: a link there, or a folder others may write to, is not used.
    if (QFileInfo(folder).isSymLink() || !PrivateFiles::makeFolder(folder) ||
        !QFile::setPermissions(folder, PrivateFiles::kFolder))
        return std::nullopt;
    return folder;
}

// Made from the release alone, so a repeated download of the same release gets the same path, and
// openFile in download() replaces the earlier file. Version "2.1 beta" with code 14 and no
// extension gives retailer_erp_v2.1_beta_b14.exe.
QString AppUpdateService::installerFileName(const AppUpdateModel& release) {
    const QString extension =
        release.fileExtension().isEmpty() ? QStringLiteral("exe") : release.fileExtension();
    return QStringLiteral("retailer_erp_v") + sanitizedForFileName(release.versionName()) +
           QStringLiteral("_b") + QString::number(release.versionCode()) + QLatin1Char('.') +
           sanitizedForFileName(extension);
}

// Settles address, digest, transport and folder before any byte is fetched, and ends at the first
// that fails. The parameters are taken by value because a coroutine may outlive the arguments of
// its call.
QCoro::Task<AppUpdateResult>
AppUpdateService::downloadAndInstall(AppUpdateModel release, ProgressCallback onProgress,
                                     QPointer<DownloadCancellation> cancellation) {
    const QString baseUrl = getUpdateBaseUrl();
    const QString url = downloadUrlFor(release, baseUrl);
    if (url.isEmpty())
        co_return AppUpdateResult::failure(QStringLiteral("Download URL is missing from release manifest."));
    // The digest is what proves the installer is the release's own; without one nothing is fetched.
    if (!release.sha256() || release.sha256()->trimmed().isEmpty())
        co_return AppUpdateResult::failure(QStringLiteral(
            "The release gives no SHA-256 digest, so its installer cannot be verified and was not "
            "downloaded."));
    // The digest is only as trustworthy as the server that described the release.
    if (!TransportSecurity::allows(QUrl(baseUrl)))
        co_return AppUpdateResult::failure(unsafeSourceMessage(baseUrl));
    if (!TransportSecurity::allows(QUrl(url)))
        co_return AppUpdateResult::failure(unsafeSourceMessage(url));
    const std::optional<QString> folder = privateInstallerFolder();
    if (!folder)
        co_return AppUpdateResult::failure(QStringLiteral(
            "Download failed: the program's own data folder is not available for the installer."));
    const QString filePath = *folder + QLatin1Char('/') + installerFileName(release);

    // The task is made before it is awaited: GCC 12 destroys temporaries of an awaited call twice.
    QString receivedDigest;
    // receivedDigest lives in this task, which waits for fetch, so the pointer stays valid. It is
    // filled only when the download succeeds.
    QCoro::Task<AppUpdateResult> fetch =
        download(release, url, filePath, std::move(onProgress), cancellation, &receivedDigest);
    const AppUpdateResult downloaded = co_await fetch;
    if (!downloaded.success())
        co_return downloaded;
    co_return verifyAndStart(release, filePath, receivedDigest);
}

// Streams the installer to filePath and hashes it on the way. The handlers run while the task
// waits for the reply; to end it early they set a flag in state and ask for an abort, and the code
// after the wait turns the flags into one result. Success does not mean verified: the digest is
// compared later.
QCoro::Task<AppUpdateResult> AppUpdateService::download(AppUpdateModel release, QString url, QString filePath,
                                                        ProgressCallback onProgress,
                                                        QPointer<DownloadCancellation> cancellation,
                                                        QString* receivedDigest) {
    // A cancel that came before the handlers are connected sends them no signal, so it has to be
    // asked for here.
    if (cancellation && cancellation->isCancelled())
        co_return AppUpdateResult::failure(QStringLiteral("Download cancelled."));

    struct State {
        QFile file;
        qint64 received = 0;
        qint64 total = 0;
        bool stalled = false;
        bool cancelled = false;
        std::optional<QString> unsafeRedirect;
        std::optional<QString> writeError;
        std::optional<QString> tooLarge;
        // The digest of the bytes as they came, before anything else could reach the file.
        QCryptographicHash hash{QCryptographicHash::Sha256};
    } state;
    state.file.setFileName(filePath);

    QNetworkRequest request{QUrl(url)};
    // With this policy Qt holds each redirect until redirectAllowed() is emitted, which lets the
    // handler below check the target before anything is requested from it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    const NetworkManager manager(new QNetworkAccessManager);
    QNetworkReply* reply = manager->get(request);
    // Read ahead no further than a few chunks: what passes the limit is then never received.
    reply->setReadBufferSize(kDownloadReadAhead);
    // The handlers below use this task's locals; they are cut off once the reply has ended.
    QList<QMetaObject::Connection> connections;
    // Aborts are queued so that the signal or timer that asks for one has returned before this task goes on.
    const auto abortLater = [reply] {
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };

    std::unique_ptr<PlatformTimer> stallTimer;
    // Limits silence, not the whole download: a slow transfer may go on as long as data keeps
    // coming. Assigning the new timer destroys the one before, so two never run side by side.
    const auto restartStallTimer = [&] {
        stallTimer = Platform::timers().start(downloadStallLimitSeconds * 1000, false, [&state, abortLater] {
            state.stalled = true;
            abortLater();
        });
    };
    restartStallTimer();

    if (cancellation) {
        const auto cancel = [&state, abortLater] {
            state.cancelled = true;
            abortLater();
        };
        connections.append(QObject::connect(cancellation, &DownloadCancellation::cancelled, reply, cancel));
        // The one who started the download is gone: nobody would see it end.
        connections.append(QObject::connect(cancellation, &QObject::destroyed, reply, cancel));
    }
    connections.append(QObject::connect(reply, &QNetworkReply::redirected, reply,
                                        [&state, reply, abortLater](const QUrl& target) {
                                            if (TransportSecurity::allows(target)) {
                                                emit reply->redirectAllowed();
                                                return;
                                            }
                                            state.unsafeRedirect = target.toString();
                                            abortLater();
                                        }));
    const auto statusOk = [reply] {
        // Without an HTTP status the attribute converts to 0 and counts as not ok. The readyRead
        // handler and the code after the wait share this test, so an error page is never written
        // as an installer.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status == 200 || status == 206;
    };
    // A file or link already at the path (an earlier download's) is removed, never followed; the new
    // file is created afresh or not at all.
    const auto openFile = [&state, abortLater] {
        // The link test stands on its own because exists() follows links and is false for one
        // whose target is missing. NewOnly then makes the open fail if something appears at the
        // path in between.
        if (QFileInfo(state.file.fileName()).isSymLink() || state.file.exists())
            QFile::remove(state.file.fileName());
        if (!state.file.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFiles::kFile)) {
            state.writeError = state.file.errorString();
            abortLater();
            return false;
        }
        return true;
    };
    connections.append(QObject::connect(reply, &QNetworkReply::readyRead, reply, [&, reply] {
        restartStallTimer();
        // Read before the tests below, even if the bytes are then dropped: left in a full buffer
        // they would hold up the transfer, and a long error answer could not reach its end.
        const QByteArray chunk = reply->readAll();
        if (!statusOk() || state.writeError || state.stalled || state.cancelled)
            return;
        // The file is opened at the first accepted chunk, so a request that is refused leaves an
        // earlier file at the path untouched. A missing or negative length gives a total of 0,
        // which stands for unknown in the tests below.
        if (!state.file.isOpen()) {
            state.total = qMax<qint64>(0, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
            if (state.total > installerSizeLimit) {
                state.tooLarge =
                    QStringLiteral("the update server announces an installer of %1 MB, more than "
                                   "the %2 MB an installer may have.")
                        .arg(megabytes(double(state.total)), megabytes(double(installerSizeLimit)));
                abortLater();
                return;
            }
            if (!openFile())
                return;
        }
        // Never more than the server announced, nor than any installer may have: an endless answer
        // cannot fill the disk.
        if (chunk.size() > (state.total > 0 ? state.total : installerSizeLimit) - state.received) {
            state.tooLarge =
                state.total > 0
                    ? QStringLiteral("the update server sent more than the %1 bytes it announced.")
                          .arg(state.total)
                    : QStringLiteral("the installer passed %1 MB, more than an installer may have.")
                          .arg(megabytes(double(installerSizeLimit)));
            abortLater();
            return;
        }
        state.hash.addData(chunk);
        if (state.file.write(chunk) != chunk.size()) {
            state.writeError = state.file.errorString();
            abortLater();
            return;
        }
        state.received += chunk.size();
        if (!onProgress)
            return;
        const double fraction =
            state.total > 0 ? qBound(0.0, double(state.received) / double(state.total), 1.0) : 0.0;
        QString totalText = state.total >= 1 ? megabytes(double(state.total)) : release.fileSizeFormatted();
        if (!totalText.endsWith(QStringLiteral("MB")))
            totalText += QStringLiteral("MB");
        onProgress(fraction, megabytes(double(state.received)) + QStringLiteral("MB"), totalText);
    }));

    // Resumes when the reply has finished, whether complete, failed or aborted. Handlers and timer
    // are cut off before the flags are read, so nothing changes them from here on.
    co_await reply;
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    stallTimer.reset();

    const auto failed = [&state](const QString& error) {
        qDebug().noquote() << "Download error:" << error;
        state.file.close();
        return AppUpdateResult::failure(QStringLiteral("Download failed: ") + error);
    };
    // The task's own reasons are tested before the reply's: an abort also leaves an error on the
    // reply, which would hide why it was asked for. Cancellation comes first and is reported
    // without a log entry.
    if (state.cancelled) {
        state.file.close();
        co_return AppUpdateResult::failure(QStringLiteral("Download cancelled."));
    }
    if (state.unsafeRedirect) {
        state.file.close();
        co_return AppUpdateResult::failure(unsafeSourceMessage(*state.unsafeRedirect));
    }
    if (state.tooLarge) {
        // What came so far only takes up the disk.
        state.file.close();
        state.file.remove();
        co_return failed(*state.tooLarge);
    }
    if (state.stalled)
        co_return failed(QStringLiteral("no data arrived from the update server for %1 seconds.")
                             .arg(downloadStallLimitSeconds));
    if (state.writeError)
        co_return failed(*state.writeError);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return failed(reply->errorString());
    if (!statusOk())
        co_return AppUpdateResult::failure(
            QStringLiteral("Failed to download binary (HTTP %1).").arg(status.toInt()));
    if (reply->error() != QNetworkReply::NoError)
        co_return failed(reply->errorString());
    // An empty body still makes a file, which the checks after this then refuse.
    if (!state.file.isOpen() && !openFile())
        co_return failed(*state.writeError);
    // Buffered bytes may fail to reach the disk only now, and close() would ignore that. The error
    // text is copied before failed() closes the file, because closing resets it.
    if (!state.file.flush()) {
        const QString error = state.file.errorString();
        co_return failed(error);
    }
    state.file.close();
    *receivedDigest = QString::fromLatin1(state.hash.result().toHex());
    co_return AppUpdateResult::succeeded(QString(), filePath);
}

// Tests the file from the plainest fault to the finest: missing, metadata in place of a program,
// unreadable, wrong as received, changed on disk. The launcher comes after all of them, so no
// check may move below the open() call.
AppUpdateResult AppUpdateService::verifyAndStart(const AppUpdateModel& release, const QString& filePath,
                                                 const QString& receivedDigest) {
    if (!QFile::exists(filePath))
        return AppUpdateResult::failure(QStringLiteral("Downloaded file not found on local storage."));
    if (isStub(filePath))
        return AppUpdateResult::failure(
            QStringLiteral(
                "Server served release metadata stub instead of a compiled binary. Please upload the "
                "physical APK/binary to the release on the server."),
            filePath);
    const std::optional<QString> digest = sha256OfFile(filePath);
    if (!digest)
        return AppUpdateResult::failure(
            QStringLiteral("Download failed: the downloaded file cannot be read."), filePath);
    // Both the bytes as received and the file as it now lies must be the release's.
    const QString expected = release.sha256().value_or(QString()).trimmed().toLower();
    if (receivedDigest != expected)
        return AppUpdateResult::failure(QStringLiteral("The downloaded installer does not match the "
                                                       "release's SHA-256 digest, so it was not started."),
                                        filePath);
    if (*digest != expected)
        return AppUpdateResult::failure(
            QStringLiteral(
                "The downloaded installer was changed after it was received, so it was not started."),
            filePath);

    // Recorded only once the installer has started: a release that could not be started stays
    // offered, and the record never names a version this program does not run.
    if (!Platform::fileLauncher().open(filePath)) {
        qDebug().noquote() << "AppUpdateService: Could not start the installer" << filePath;
        return AppUpdateResult::failure(
            QStringLiteral("The installer was downloaded but could not be started: ") + filePath, filePath);
    }
    recordInstalledVersion(release.versionCode(), release.versionName());
    return AppUpdateResult::succeeded(
        QStringLiteral("Update v%1 installer launched. Please close this app to complete "
                       "file replacement.")
            .arg(release.versionName()),
        filePath);
}

// Values the release leaves out, a code of 0 or an empty name, keep what is stored, while the time
// is written in any case. lastWriteError() is asked once after the writes; a failure is only
// logged, since the installer has already been started.
void AppUpdateService::recordInstalledVersion(qint64 versionCode, const QString& versionName) {
    PreferencesStore& store = Platform::preferences();
    if (versionCode > 0)
        store.setInt(installedVersionCodeKey, versionCode);
    if (!versionName.isEmpty())
        store.setString(installedVersionNameKey, versionName);
    store.setInt(installedVersionTimestampKey, Platform::clock().nowMs());
    if (const QString error = store.lastWriteError(); !error.isEmpty()) {
        qDebug().noquote() << "AppUpdateService: Failed to record installed version:" << error;
        return;
    }
    qDebug().noquote() << QStringLiteral(
                              "AppUpdateService: Recorded installed version locally: v%1 (code %2)")
                              .arg(versionName)
                              .arg(versionCode);
}

// Runs a check, notes its outcome and tells the user. An automatic check speaks up only for an
// offer; a manual one also reports that there is none or that the check failed. The release is
// returned in all cases.
QCoro::Task<AppUpdateModel> AppUpdateService::checkAndNotifyIfAvailable(QObject* context, bool manual) {
    const QPointer<QObject> screen(context);
    QCoro::Task<AppUpdateModel> check = checkForUpdate();
    const AppUpdateModel release = co_await check;
    // Noted before the screen is looked at, so the outcome counts even if the screen is gone.
    // lastGoodCheckMs is left alone by a failure and so keeps the time of the last good check.
    _checkRecord.lastCheckMs = Platform::clock().nowMs();
    _checkRecord.lastFailed = release.checkFailed();
    _checkRecord.lastFailure = release.checkFailed() ? release.message() : QString();
    if (!release.checkFailed())
        _checkRecord.lastGoodCheckMs = _checkRecord.lastCheckMs;
    if (!screen)
        co_return release;
    const QString currentName = getCurrentVersionInfo().versionName;

    if (release.updateAvailable()) {
        // An automatic check does not repeat the optional release it showed last: after code 14
        // was offered, only a manual check shows it again, until another code comes. A mandatory
        // release skips this test and leaves the remembered code alone.
        if (!release.isMandatory()) {
            if (!manual && _lastNotifiedVersionCode == release.versionCode())
                co_return release;
            _lastNotifiedVersionCode = release.versionCode();
        }
        if (screen && _presenter) {
            QCoro::Task<void> shown = _presenter->showUpdateDialog(screen, currentName, release);
            co_await shown;
        }
        co_return release;
    }
    if (manual && _presenter) {
        const QString message = release.message().isEmpty()
                                    ? QStringLiteral("Your application is up to date!")
                                    : release.message();
        // The wording of checkForUpdate() decides the colour: "Server returned status 404"
        // contains "status 4", and a failed connection brings the first phrase, so both show red.
        // Changing those messages means changing these phrases too.
        const QString lower = message.toLower();
        const bool failure = lower.contains(QStringLiteral("could not connect")) ||
                             lower.contains(QStringLiteral("status 5")) ||
                             lower.contains(QStringLiteral("status 4"));
        _presenter->showMessage(screen, message, failure);
    }
    co_return release;
}
