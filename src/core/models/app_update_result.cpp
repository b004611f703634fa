/*
 * Builds the two outcomes of an update run. Only succeeded sets the flag; failure leaves it false
 * and carries a path when one is given.
 */
#include "core/models/app_update_result.h"

AppUpdateResult AppUpdateResult::failure(const QString& message, std::optional<QString> filePath) {
    AppUpdateResult result;
    result._message = message;
    result._filePath = std::move(filePath);
    return result;
}

AppUpdateResult AppUpdateResult::succeeded(const QString& message, const QString& filePath) {
    AppUpdateResult result;
    result._success = true;
    result._message = message;
    result._filePath = filePath;
    return result;
}
