/*
 * Joins state code and name, without a dangling separator when unnamed.
 */
#include "core/models/gst_registration.h"

QString GstRegistration::stateText() const {
    return stateName.isEmpty() ? stateCode : stateCode + QStringLiteral(" - ") + stateName;
}
