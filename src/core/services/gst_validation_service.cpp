#include "core/services/gst_validation_service.h"

#include "core/enums/indian_state.h"

#include <QRegularExpression>

bool GstValidationService::isValidGstin(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z]{1}[1-9A-Z]{1}Z[0-9A-Z]{1}$"));
    const QString gstin = text.trimmed().toUpper();
    if (gstin.size() != 15 || !pattern.match(gstin).hasMatch())
        return false;
    return IndianState::fromCode(gstin.left(2)).has_value();
}
