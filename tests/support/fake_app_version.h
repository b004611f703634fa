#pragma once

#include "core/platform/app_version.h"

#include <stdexcept>

// The program's version as a test sets it; failing() makes every read throw, as an unreadable
// version resource would.
class FakeAppVersion : public AppVersion {
public:
    FakeAppVersion(QString versionName = QStringLiteral("1.0.3"), QString buildNumber = QStringLiteral("103"))
        : _versionName(std::move(versionName)), _buildNumber(std::move(buildNumber)) {}

    QString versionName() const override {
        check();
        return _versionName;
    }
    QString buildNumber() const override {
        check();
        return _buildNumber;
    }

    void set(const QString& versionName, const QString& buildNumber) {
        _versionName = versionName;
        _buildNumber = buildNumber;
    }
    void setFailing(bool failing) { _failing = failing; }

private:
    void check() const {
        if (_failing)
            throw std::runtime_error("version resource unreadable");
    }

    QString _versionName;
    QString _buildNumber;
    bool _failing = false;
};
