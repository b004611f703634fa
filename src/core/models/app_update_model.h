#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// A release of the program as the update server describes it. Immutable: the check makes a copy
// without the offer (withoutOffer) when the release does not apply to this program.
class AppUpdateModel {
public:
    // Shown for the installer size when the server gives none.
    static inline const QString defaultFileSize = QStringLiteral("34.2 MB");

    // Reads the check-update answer. The release members come from "latestVersion", else "latest",
    // else the answer itself, with the answer's own members as the fall-back. Throws
    // std::runtime_error when a member holds a value of the wrong kind.
    static AppUpdateModel fromJson(const QJsonObject& answer);
    // Nothing offered: the description of a failed check.
    static AppUpdateModel empty(const QString& message);

    AppUpdateModel withoutOffer(const QString& message) const;

    // The program is built for windows; a release for another platform, with another kind of
    // installer, or with a download meant for another system does not fit.
    bool isCompatibleWithPlatform() const;

    bool updateAvailable() const { return _updateAvailable; }
    // Made by empty(): the check got no answer it could read, so it says nothing of newer releases.
    bool checkFailed() const { return _checkFailed; }
    bool isMandatory() const { return _isMandatory; }
    const QString& message() const { return _message; }
    const QString& releaseId() const { return _releaseId; }
    const QString& versionName() const { return _versionName; }
    qint64 versionCode() const { return _versionCode; }
    qint64 minRequiredVersionCode() const { return _minRequiredVersionCode; }
    const QString& downloadUrl() const { return _downloadUrl; }
    const QString& fileSizeFormatted() const { return _fileSizeFormatted; }
    const std::optional<QString>& sha256() const { return _sha256; }
    const QStringList& releaseNotes() const { return _releaseNotes; }
    const QString& releaseDate() const { return _releaseDate; }
    const QString& platform() const { return _platform; }
    const QString& fileExtension() const { return _fileExtension; }

    // Tasks hold their result by value, so the description needs an empty state.
    AppUpdateModel() = default;

private:
    bool _updateAvailable = false;
    bool _checkFailed = false;
    bool _isMandatory = false;
    QString _message;
    QString _releaseId;
    QString _versionName;
    qint64 _versionCode = 0;
    qint64 _minRequiredVersionCode = 0;
    QString _downloadUrl;
    QString _fileSizeFormatted;
    std::optional<QString> _sha256;
    QStringList _releaseNotes;
    QString _releaseDate;
    QString _platform;
    QString _fileExtension;
};
