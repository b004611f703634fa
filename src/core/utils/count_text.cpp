/*
 * Just a count of exactly 1 takes the singular; 0 and -1 get the plural.
 */
#include "core/utils/count_text.h"

QString CountText::of(qint64 count, const QString& singular, const QString& plural) {
    const QString noun = count == 1 ? singular : plural.isEmpty() ? singular + QLatin1Char('s') : plural;
    return QString::number(count) + QLatin1Char(' ') + noun;
}
