/*
 * Serves update checks and installer downloads from a folder of JSON release descriptions. Both
 * routes go through readReleases, which scans the folder afresh, so nothing is cached or shared
 * between requests. A check filters the descriptions, picks the highest version code and sends
 * that release through wireRelease, which adds the download path and fills in size and digest.
 * That path carries the release id, by which the download route finds the installer again.
 */
#include "devcloud_releases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrlQuery>

#include <optional>

namespace {
struct Release {
    QJsonObject description;
    QString filePath;
};

// Files that cannot be opened or do not hold a JSON object are skipped, so one bad description
// does not stop the others. Sorting by name makes the order fixed, and with it the choice between
// equal releases.
QList<Release> readReleases(const QString& folder) {
    QList<Release> releases;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        if (!doc.isObject())
            continue;
        const QJsonObject description = doc.object();
        // Only a plain file name: a release cannot point outside its folder.
        const QString fileName = QFileInfo(description.value(QStringLiteral("file")).toString()).fileName();
        // An empty path marks a release that names no file.
        releases.append({description, fileName.isEmpty() ? QString() : dir.filePath(fileName)});
    }
    return releases;
}

// Goes through a variant so that an id written as 42 or as "42" gives the same text.
QString releaseId(const Release& release) {
    return release.description.value(QStringLiteral("id")).toVariant().toString();
}

// An empty `wanted` matches everything, and a member that is absent or not text counts as
// `fallback`. A description without "channel" thus matches "Stable" but not "beta".
bool matches(const QJsonObject& description, const char* member, const QString& wanted,
             const char* fallback) {
    const QString value = description.value(QLatin1String(member)).toString(QLatin1String(fallback));
    return wanted.isEmpty() || value.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Counts 1048576 bytes to the megabyte: 1572864 bytes give "1.5 MB".
QString fileSizeText(qint64 bytes) {
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

// A size or digest written in the description wins over one worked out from the file.
QJsonObject wireRelease(const Release& release) {
    QJsonObject wire = release.description;
    // "file" only locates the installer on this side, and the other two only select the release;
    // clients get none of them.
    wire.remove(QStringLiteral("file"));
    wire.remove(QStringLiteral("product"));
    wire.remove(QStringLiteral("channel"));
    // Overwrites any "download_url" in the description, and must keep the shape of the download
    // route registered below.
    wire.insert(QStringLiteral("download_url"),
                QStringLiteral("/releases/%1/download").arg(releaseId(release)));
    QFile file(release.filePath);
    if (!wire.contains(QStringLiteral("file_size_formatted")) && file.exists())
        wire.insert(QStringLiteral("file_size_formatted"), fileSizeText(file.size()));
    // The member is tested first, so the installer is opened and read through only when a digest
    // has to be made. If it cannot be opened, the answer has no "sha256".
    if (!wire.contains(QStringLiteral("sha256")) && file.open(QIODevice::ReadOnly)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        wire.insert(QStringLiteral("sha256"), QString::fromLatin1(hash.result().toHex()));
    }
    return wire;
}

QJsonObject checkUpdate(const QString& folder, const QUrlQuery& query) {
    const QString product = query.queryItemValue(QStringLiteral("product"));
    const QString platform = query.queryItemValue(QStringLiteral("platform"));
    const QString channel = query.queryItemValue(QStringLiteral("channel"));
    // A missing or unreadable version code reads as 0, so any release with a positive code counts
    // as newer.
    const qint64 running = query.queryItemValue(QStringLiteral("version_code")).toLongLong();

    std::optional<Release> latest;
    qint64 latestCode = 0;
    for (const Release& release : readReleases(folder)) {
        const QJsonObject& d = release.description;
        if (!matches(d, "product", product, "") || !matches(d, "platform", platform, "windows") ||
            !matches(d, "channel", channel, "stable"))
            continue;
        const qint64 code = d.value(QStringLiteral("version_code")).toInteger();
        // The first match is taken whatever its code. After that only a higher code replaces it,
        // so of the codes 103, 104 and 104 the second file wins.
        if (!latest || code > latestCode) {
            latest = release;
            latestCode = code;
        }
    }
    // Running 103 with 104 as the latest gives an update; running 104 gives none. It is true only
    // if a release was found, which guards the dereference of `latest` below.
    const bool available = latest && latestCode > running;
    QJsonObject answer{{QStringLiteral("status"), QStringLiteral("success")},
                       {QStringLiteral("updateAvailable"), available},
                       {QStringLiteral("isMandatory"),
                        available && latest->description.value(QStringLiteral("is_critical_force")).toBool()},
                       {QStringLiteral("message"), available ? QStringLiteral("A new version is available.")
                                                             : QStringLiteral("No update available.")}};
    // Sent even when the client is up to date, so "updateAvailable" is what tells whether to
    // update.
    if (latest)
        answer.insert(QStringLiteral("latestVersion"), wireRelease(*latest));
    return answer;
}

// The first release with the id decides. If its installer is missing or unreadable, the search
// stops and the answer is the same 404 as for an unknown id.
QHttpServerResponse download(const QString& folder, const QString& id) {
    for (const Release& release : readReleases(folder)) {
        if (releaseId(release) != id)
            continue;
        QFile file(release.filePath);
        if (release.filePath.isEmpty() || !file.open(QIODevice::ReadOnly))
            break;
        return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), file.readAll());
    }
    return QHttpServerResponse(QJsonObject{{QStringLiteral("status"), QStringLiteral("error")},
                                           {QStringLiteral("message"), QStringLiteral("Release not found.")}},
                               QHttpServerResponse::StatusCode::NotFound);
}
} // namespace

// The handlers capture `folder` by value because they run long after this call and its arguments
// are gone.
void DevcloudReleases::registerRoutes(QHttpServer& server, const QString& dataFolder) {
    const QString folder = QDir(dataFolder).filePath(QStringLiteral("releases"));
    server.route(
        QStringLiteral("/releases/check-update"), QHttpServerRequest::Method::Get,
        [folder](const QHttpServerRequest& request) { return checkUpdate(folder, request.query()); });
    server.route(QStringLiteral("/releases/<arg>/download"), QHttpServerRequest::Method::Get,
                 [folder](const QString& id) { return download(folder, id); });
}
