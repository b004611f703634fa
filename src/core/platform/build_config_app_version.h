#pragma once

#include "core/platform/app_version.h"

// The version the build was configured with. The Linux program carries no version resource, so the
// values fixed at configure time are the program's own.
class BuildConfigAppVersion : public AppVersion {
public:
    QString versionName() const override;
    QString buildNumber() const override;
};
