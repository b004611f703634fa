/*
 * Swaps unsafe characters one for one, so "A/B: 1" becomes "A_B__1".
 */
#include "core/utils/file_name_text.h"

#include <QRegularExpression>

QString FileNameText::safe(const QString& text) {
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>| ]"));
    return QString(text).replace(unsafe, QStringLiteral("_"));
}
