/*
 * Answers the version name and build number from UTF-8 constants fixed at build configuration.
 */
#include "core/platform/build_config_app_version.h"

#include "build_config.h"

QString BuildConfigAppVersion::versionName() const {
    return QString::fromUtf8(BuildConfig::versionName);
}

QString BuildConfigAppVersion::buildNumber() const {
    return QString::fromUtf8(BuildConfig::buildNumber);
}
