/*
 * Turns an update server's JSON answer into a model and judges whether the offered package suits
 * this platform. fromJson first finds the release object, then fills each field from a ranked list
 * of member names, since spellings and nesting vary. Absent members get defaults, but flags,
 * numbers and the checksum of the wrong kind throw std::runtime_error. empty() and withoutOffer()
 * build the models that offer nothing.
 */
#include "core/models/app_update_model.h"

#include "core/utils/json_text.h"

#include <QJsonArray>

#include <cmath>
#include <stdexcept>

namespace {
// Where a member is looked up: in the release object or in the answer itself.
enum class From { Release, Answer };

struct Source {
    // Both are references, so the two objects must outlive the Source; fromJson keeps them as a
    // local and its own parameter.
    const QJsonObject& release;
    const QJsonObject& answer;

    // The first of the members that is present and not null.
    std::optional<QJsonValue> first(std::initializer_list<std::pair<From, const char*>> members) const {
        // List order is priority. A null falls through to the next name, but a value of the wrong
        // kind ends the search: "updateAvailable": "yes" throws even when "update_available" is
        // true.
        for (const auto& [from, key] : members) {
            const QJsonValue value = (from == From::Release ? release : answer).value(QLatin1String(key));
            if (!value.isUndefined() && !value.isNull())
                return value;
        }
        return std::nullopt;
    }
};

[[noreturn]] void wrongKind(const QString& field, const char* expected) {
    throw std::runtime_error(QStringLiteral("The update server's \"%1\" is not %2.")
                                 .arg(field, QLatin1String(expected))
                                 .toStdString());
}

// Absent means false, yet the text "true" or the number 1 is refused rather than converted.
bool flag(const std::optional<QJsonValue>& value, const QString& field) {
    if (!value)
        return false;
    if (!value->isBool())
        wrongKind(field, "a truth value");
    return value->toBool();
}

qint64 wholeNumber(const std::optional<QJsonValue>& value, const QString& field) {
    if (!value)
        return 0;
    if (!value->isDouble() || !std::isfinite(value->toDouble()))
        wrongKind(field, "a number");
    // Drops any fraction toward zero, so 12.9 gives 12.
    return static_cast<qint64>(std::trunc(value->toDouble()));
}

QString text(const std::optional<QJsonValue>& value) {
    return value ? JsonText::of(*value).value_or(QString()) : QString();
}

QStringList notes(const std::optional<QJsonValue>& value) {
    if (!value)
        return {};
    if (value->isArray()) {
        QStringList list;
        // An item without a text form stays as an empty entry, so the list keeps the array's
        // length.
        for (const QJsonValue& item : value->toArray())
            list.append(JsonText::of(item).value_or(QString()));
        return list;
    }
    // A single string becomes a list of one; an empty string or another kind gives no notes
    // instead of an error.
    if (value->isString() && !value->toString().isEmpty())
        return {value->toString()};
    return {};
}

// Looks for "latestVersion", then "latest". When neither holds a value the answer is flat and
// stands in for the release, so release and answer lookups then read the same object.
QJsonObject releaseObject(const QJsonObject& answer) {
    for (const char* key : {"latestVersion", "latest"}) {
        const QJsonValue value = answer.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isObject())
            wrongKind(QLatin1String(key), "an object");
        return value.toObject();
    }
    return answer;
}
} // namespace

AppUpdateModel AppUpdateModel::fromJson(const QJsonObject& answer) {
    const QJsonObject release = releaseObject(answer);
    const Source source{release, answer};
    constexpr From R = From::Release;
    constexpr From A = From::Answer;

    AppUpdateModel model;
    // The two flags are read from the answer alone, so the same names inside a nested release have
    // no effect. Errors name the field by its first spelling, whichever one matched.
    model._updateAvailable = flag(source.first({{A, "updateAvailable"}, {A, "update_available"}}),
                                  QStringLiteral("updateAvailable"));
    model._isMandatory =
        flag(source.first({{A, "isMandatory"}, {A, "is_critical_force"}}), QStringLiteral("isMandatory"));
    model._message = text(source.first({{A, "message"}}));
    model._releaseNotes = notes(
        source.first({{R, "release_notes"}, {R, "releaseNotes"}, {A, "release_notes"}, {A, "releaseNotes"}}));
    model._fileSizeFormatted = text(source.first({{R, "file_size_formatted"},
                                                  {R, "fileSizeFormatted"},
                                                  {A, "file_size_formatted"},
                                                  {A, "fileSizeFormatted"}}));
    // The text "0.0 MB" counts as no size, like an empty one.
    if (model._fileSizeFormatted.isEmpty() || model._fileSizeFormatted == QStringLiteral("0.0 MB"))
        model._fileSizeFormatted = defaultFileSize;
    // Trimmed and lower-cased here because isCompatibleWithPlatform compares exactly: " Windows "
    // becomes "windows".
    model._platform = text(source.first({{R, "platform"}, {A, "platform"}})).trimmed().toLower();
    model._fileExtension =
        text(source.first(
                 {{R, "file_extension"}, {R, "fileExtension"}, {A, "file_extension"}, {A, "fileExtension"}}))
            .trimmed()
            .toLower();
    // The release prefers "id" while the answer prefers "release_id". In a flat answer holding
    // both, "id" wins, because the release names are tried first on the same object.
    model._releaseId =
        text(source.first({{R, "id"}, {R, "release_id"}, {R, "releaseId"}, {A, "release_id"}, {A, "id"}}));
    model._versionName = text(source.first(
        {{R, "version_name"}, {R, "versionName"}, {A, "latest_version_name"}, {A, "version_name"}}));
    model._versionCode = wholeNumber(
        source.first(
            {{R, "version_code"}, {R, "versionCode"}, {A, "latest_version_code"}, {A, "version_code"}}),
        QStringLiteral("version_code"));
    model._minRequiredVersionCode = wholeNumber(source.first({{R, "min_required_version_code"},
                                                              {R, "minRequiredVersionCode"},
                                                              {A, "min_required_version_code"}}),
                                                QStringLiteral("min_required_version_code"));
    model._downloadUrl = text(
        source.first({{R, "download_url"}, {R, "downloadUrl"}, {A, "download_url"}, {A, "downloadUrl"}}));
    // Read without text(), which would convert other kinds: a checksum that is not a string stops
    // the whole parse. When absent, the field keeps its initial value.
    if (const std::optional<QJsonValue> sha256 = source.first({{R, "sha256"}, {A, "sha256"}})) {
        if (!sha256->isString())
            wrongKind(QStringLiteral("sha256"), "text");
        model._sha256 = sha256->toString();
    }
    model._releaseDate = text(source.first({{R, "release_date"}, {R, "releaseDate"}, {A, "release_date"}}));
    return model;
}

AppUpdateModel AppUpdateModel::empty(const QString& message) {
    AppUpdateModel model;
    model._message = message;
    // Marks a check that failed, which a model parsed from an answer with no update does not set
    // here.
    model._checkFailed = true;
    return model;
}

AppUpdateModel AppUpdateModel::withoutOffer(const QString& message) const {
    // Works on a copy, so version, notes and download details survive while the offer and its
    // mandatory flag are cleared together.
    AppUpdateModel copy = *this;
    copy._updateAvailable = false;
    copy._isMandatory = false;
    copy._message = message;
    return copy;
}

bool AppUpdateModel::isCompatibleWithPlatform() const {
    // Each test rejects only on contrary evidence: a missing platform, extension or address
    // passes, so a model from empty() counts as compatible.
    if (!_platform.isEmpty() && _platform != QStringLiteral("windows"))
        return false;
    static const QStringList installerKinds{QStringLiteral("exe"), QStringLiteral("msi"),
                                            QStringLiteral("zip")};
    if (!_fileExtension.isEmpty() && !installerKinds.contains(_fileExtension))
        return false;
    if (_downloadUrl.isEmpty())
        return true;
    // Letter case matters here: only the exact lower-case endings mark another system's package.
    for (const char* foreign : {".apk", ".dmg", ".appimage"}) {
        if (_downloadUrl.endsWith(QLatin1String(foreign), Qt::CaseSensitive))
            return false;
    }
    return true;
}
