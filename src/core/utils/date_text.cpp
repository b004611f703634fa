/*
 * Formats through the C locale, so month names and AM/PM stay English. An invalid date or moment
 * gives empty text, and a moment prints in its own time zone, unconverted.
 */
#include "core/utils/date_text.h"

#include <QDateTime>
#include <QLocale>

QString DateText::date(const QDate& date) {
    return QLocale::c().toString(date, QStringLiteral("dd MMM yyyy"));
}

QString DateText::date(const QDateTime& moment) {
    return QLocale::c().toString(moment, QStringLiteral("dd MMM yyyy"));
}

QString DateText::dateTime(const QDateTime& moment) {
    return QLocale::c().toString(moment, QStringLiteral("dd MMM yyyy, h:mm AP"));
}

QString DateText::stamp(const QDateTime& moment) {
    return QLocale::c().toString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
