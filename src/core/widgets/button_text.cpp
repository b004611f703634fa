/*
 * Doubles ampersands so that Qt shows them rather than marking a shortcut, and undoes it.
 */
#include "core/widgets/button_text.h"

QString ButtonText::literal(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString ButtonText::shown(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}
