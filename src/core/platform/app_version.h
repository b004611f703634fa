#pragma once

#include <QString>

// The running program's own version name ("1.0.3") and build number text ("103"). Either may be empty
// when the platform cannot tell; reading may also throw std::runtime_error.
class AppVersion {
public:
    virtual ~AppVersion() = default;
    virtual QString versionName() const = 0;
    virtual QString buildNumber() const = 0;
};
