/*
 * Words a line's arithmetic from figures the caller has worked out; nothing is calculated or
 * checked against the rest here.
 */
#include "core/utils/line_figures.h"

#include "core/utils/number_format.h"

#include <QStringList>

QString LineFigures::value(const QString& symbol, double quantity, double unitPrice, double subtotal) {
    return NumberFormat::decimal(quantity) + QStringLiteral(" × ") +
           NumberFormat::currency(symbol, unitPrice) + QStringLiteral(" = ") +
           NumberFormat::currency(symbol, subtotal);
}

QString LineFigures::toTotal(const QString& symbol, double discount, double tax, double total) {
    QStringList steps;
    // Each step appears just when its amount is not zero, discount before tax. With neither, the
    // text is empty, without even the total.
    if (discount != 0)
        steps << QStringLiteral("− ") + NumberFormat::currency(symbol, discount) +
                     QStringLiteral(" discount");
    if (tax != 0)
        steps << QStringLiteral("+ ") + NumberFormat::currency(symbol, tax) + QStringLiteral(" tax");
    if (steps.isEmpty())
        return {};
    return steps.join(QLatin1Char(' ')) + QStringLiteral(" = ") + NumberFormat::currency(symbol, total);
}
