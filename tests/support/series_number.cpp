/*
 * Composes expected document numbers from the stored series code, with "none" in its place while
 * no code is stored.
 */
#include "support/series_number.h"

#include "features/gst/data/document_series.h"

QString seriesOf(const QString& prefix) {
    return prefix + QLatin1Char('-') + DocumentSeries::storedCode().value_or(QStringLiteral("none"));
}

// Zeros pad the serial to `serialDigits`; a longer serial is not cut.
QString seriesNumber(const QString& prefix, int serial) {
    return seriesOf(prefix) + QLatin1Char('-') +
           QStringLiteral("%1").arg(serial, DocumentSeries::serialDigits, 10, QLatin1Char('0'));
}
