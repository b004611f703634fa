#include "core/services/gst_calculation_service.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace {
QString paddedStateCode(const QString& code) {
    return code.rightJustified(2, QLatin1Char('0'));
}

// An amount already rounded to the paisa, in paise.
qint64 paise(double amount) {
    return std::llround(amount * 100);
}

// GCC and Clang (the mingw build too) have it; the product of two amounts in paise can pass 64 bits.
__extension__ typedef __int128 WideInteger;

// a × b ÷ c rounded half away from zero, without overflow on a year's takings.
qint64 roundedQuotient(qint64 a, qint64 b, qint64 c) {
    const WideInteger product = WideInteger(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const WideInteger numerator = product < 0 ? -product : product;
    const WideInteger divisor = c < 0 ? -WideInteger(c) : WideInteger(c);
    WideInteger quotient = numerator / divisor;
    if (2 * (numerator % divisor) >= divisor)
        ++quotient;
    return qint64(negative ? -quotient : quotient);
}
} // namespace

double GstCalculationService::round2(double x) {
    const double product = x * 100.0;
    if (!std::isfinite(product))
        throw std::domain_error("Unsupported operation: cannot round a value that is not a finite number");
    // std::round takes halves away from zero; adding 0 turns a negative zero into a positive one.
    return (std::round(product) + 0.0) / 100.0;
}

GstLineCalculationResult GstCalculationService::calculateLineItem(double quantity, double unitPrice,
                                                                  double gstRate, double cessRate,
                                                                  SupplyType supplyType,
                                                                  TaxCategory taxCategory) {
    GstLineCalculationResult line;
    line.subtotal = round2(unitPrice * quantity);
    line.taxableValue = round2(line.subtotal - line.discountAmount);
    const bool carriesTax = taxCategory == TaxCategory::taxable && (gstRate > 0 || cessRate > 0);
    if (!carriesTax) {
        line.totalAmount = line.taxableValue;
        return line;
    }
    line.gstRate = gstRate;
    line.cessRate = cessRate;
    if (supplyType == SupplyType::intraState) {
        line.cgstRate = gstRate / 2;
        line.sgstRate = gstRate / 2;
    } else {
        line.igstRate = gstRate;
    }
    taxLine(line);
    return line;
}

void GstCalculationService::taxLine(GstLineCalculationResult& line) {
    // Each rate is turned into a fraction first, then applied to the taxable value. The rates say
    // which heads the line is taxed under: an intra-state line has the two halves, an inter-state
    // one IGST.
    line.cessAmount = round2(line.cessRate / 100 * line.taxableValue);
    line.cgstAmount = 0;
    line.sgstAmount = 0;
    line.igstAmount = 0;
    if (line.cgstRate > 0) {
        line.cgstAmount = round2(line.gstRate / 2 / 100 * line.taxableValue);
        line.sgstAmount = line.cgstAmount;
    } else if (line.igstRate > 0) {
        line.igstAmount = round2(line.gstRate / 100 * line.taxableValue);
    }
    line.taxAmount = round2(((line.cgstAmount + line.sgstAmount) + line.igstAmount) + line.cessAmount);
    line.totalAmount = round2(line.taxableValue + line.taxAmount);
}

QList<GstLineCalculationResult>
GstCalculationService::shareInvoiceDiscount(const QList<GstLineCalculationResult>& lines, double discount) {
    double taxableSum = 0;
    for (const auto& line : lines)
        taxableSum += line.taxableValue;
    taxableSum = round2(taxableSum);
    const double amount = round2(discount);
    if (amount < 0)
        throw std::invalid_argument("An invoice discount cannot be negative");
    if (amount > taxableSum)
        throw std::invalid_argument("An invoice discount cannot exceed the taxable value of its lines");
    QList<GstLineCalculationResult> shared = lines;
    if (amount == 0)
        return shared;

    // In whole paise: each share is the discount's paise times the line's over the bill's, rounded
    // half away from zero in integers, so an exact half paisa is never lost to the doubles.
    const qint64 billPaise = paise(taxableSum);
    const qint64 discountPaise = paise(amount);
    QList<qint64> shares;
    shares.reserve(lines.size());
    qint64 given = 0;
    for (const auto& line : lines) {
        const qint64 share =
            billPaise == 0 ? 0 : roundedQuotient(discountPaise, paise(line.taxableValue), billPaise);
        shares.append(share);
        given += share;
    }
    // What the rounding of the shares left over (or gave too much) goes on the largest line first;
    // a line never takes more than its own value, nor gives back more than its share.
    QList<qsizetype> byValue(lines.size());
    std::iota(byValue.begin(), byValue.end(), 0);
    std::stable_sort(byValue.begin(), byValue.end(), [&](qsizetype a, qsizetype b) {
        return lines.at(a).taxableValue > lines.at(b).taxableValue;
    });
    qint64 remainder = discountPaise - given;
    for (const qsizetype i : byValue) {
        if (remainder == 0)
            break;
        const qint64 share = std::clamp(shares.at(i) + remainder, qint64(0),
                                        std::max(qint64(0), paise(lines.at(i).taxableValue)));
        remainder -= share - shares.at(i);
        shares[i] = share;
    }

    for (qsizetype i = 0; i < shared.size(); ++i) {
        if (shares.at(i) == 0)
            continue;
        const double share = double(shares.at(i)) / 100;
        GstLineCalculationResult& line = shared[i];
        line.discountType = DiscountType::fixedAmount;
        line.discountValue = round2(line.discountAmount + share);
        line.discountAmount = line.discountValue;
        line.taxableValue = round2(line.taxableValue - share);
        taxLine(line);
    }
    return shared;
}

GstInvoiceSummaryResult
GstCalculationService::calculateInvoiceSummary(const QList<GstLineCalculationResult>& lines,
                                               DiscountType invoiceDiscountType, double invoiceDiscountValue,
                                               bool enableRoundOff) {
    double grossTaxable = 0;
    for (const auto& line : lines)
        grossTaxable += line.taxableValue;
    grossTaxable = round2(grossTaxable);

    double invoiceDiscount = 0;
    switch (invoiceDiscountType) {
    case DiscountType::percentage:
        invoiceDiscount = round2(std::clamp(invoiceDiscountValue, 0.0, 100.0) / 100 * grossTaxable);
        break;
    case DiscountType::fixedAmount:
        if (grossTaxable < 0)
            throw std::invalid_argument("A fixed discount needs a taxable value of 0 or more");
        invoiceDiscount = round2(std::max(invoiceDiscountValue, 0.0));
        break;
    case DiscountType::none:
        break;
    }

    GstInvoiceSummaryResult summary;
    summary.lines = invoiceDiscount > 0 ? shareInvoiceDiscount(lines, invoiceDiscount) : lines;
    double discounts = 0, taxable = 0, cgst = 0, sgst = 0, igst = 0, cess = 0;
    for (const auto& line : summary.lines) {
        discounts += line.discountAmount;
        taxable += line.taxableValue;
        cgst += line.cgstAmount;
        sgst += line.sgstAmount;
        igst += line.igstAmount;
        cess += line.cessAmount;
    }
    summary.discountAmount = round2(discounts);
    summary.taxableValue = round2(taxable);
    summary.cgstAmount = round2(cgst);
    summary.sgstAmount = round2(sgst);
    summary.igstAmount = round2(igst);
    summary.cessAmount = round2(cess);
    summary.taxAmount =
        round2(((summary.cgstAmount + summary.sgstAmount) + summary.igstAmount) + summary.cessAmount);
    const double total = round2(summary.taxableValue + summary.taxAmount);
    if (enableRoundOff) {
        const double rounded = std::round(total) + 0.0;
        summary.roundOff = round2(rounded - total);
        summary.grandTotal = rounded;
    } else {
        summary.grandTotal = total;
    }
    return summary;
}

SupplyType GstCalculationService::determineSupplyType(const QString& firstStateCode,
                                                      const QString& secondStateCode) {
    const QString first = firstStateCode.trimmed();
    const QString second = secondStateCode.trimmed();
    if (first.isEmpty() || second.isEmpty())
        return SupplyType::intraState;
    return paddedStateCode(first) == paddedStateCode(second) ? SupplyType::intraState
                                                             : SupplyType::interState;
}

GstTaxLiabilitySummary GstCalculationService::computeTaxLiabilityAndOffset(const GstTaxLiabilityInput& in) {
    GstTaxLiabilitySummary s;
    s.outputIgst = round2(std::max(0.0, in.salesIgst - in.returnIgst));
    s.outputCgst = round2(std::max(0.0, in.salesCgst - in.returnCgst));
    s.outputSgst = round2(std::max(0.0, in.salesSgst - in.returnSgst));
    s.outputCess = round2(std::max(0.0, in.salesCess - in.returnCess));
    s.totalOutputTax = round2(((s.outputIgst + s.outputCgst) + s.outputSgst) + s.outputCess);

    s.itcCgst = round2(in.itcCgst);
    s.itcSgst = round2(in.itcSgst);
    s.itcIgst = round2(in.itcIgst);
    s.itcCess = round2(in.itcCess);
    s.totalItc = round2(((s.itcCgst + s.itcSgst) + s.itcIgst) + s.itcCess);

    // Set-off in the order the law prescribes: IGST credit first, for IGST and then for CGST and
    // SGST; then CGST credit for CGST and what remains for IGST; then SGST credit for SGST and what
    // remains for IGST. CGST credit never pays SGST, nor SGST credit CGST.
    const double a = std::min(s.outputIgst, s.itcIgst);
    double igstDue = round2(s.outputIgst - a);
    double igstCredit = round2(s.itcIgst - a);

    // IGST credit left over is shared between CGST and SGST, half each within what each owes; what
    // one head cannot take tops up the other, CGST first.
    double cgstFromIgst = 0;
    double sgstFromIgst = 0;
    if (igstCredit > 0) {
        if (s.outputCgst > 0 && s.outputSgst > 0) {
            cgstFromIgst = round2(igstCredit / 2);
            sgstFromIgst = round2(igstCredit - cgstFromIgst);
            cgstFromIgst = std::min(s.outputCgst, cgstFromIgst);
            sgstFromIgst = std::min(s.outputSgst, sgstFromIgst);
            igstCredit = round2(igstCredit - (cgstFromIgst + sgstFromIgst));
            if (igstCredit > 0) {
                const double extra = std::min(igstCredit, round2(s.outputCgst - cgstFromIgst));
                cgstFromIgst = round2(cgstFromIgst + extra);
                igstCredit = round2(igstCredit - extra);
            }
            if (igstCredit > 0) {
                const double extra = std::min(igstCredit, round2(s.outputSgst - sgstFromIgst));
                sgstFromIgst = round2(sgstFromIgst + extra);
                igstCredit = round2(igstCredit - extra);
            }
        } else if (s.outputCgst > 0) {
            cgstFromIgst = std::min(s.outputCgst, igstCredit);
            igstCredit = round2(igstCredit - cgstFromIgst);
        } else if (s.outputSgst > 0) {
            sgstFromIgst = std::min(s.outputSgst, igstCredit);
            igstCredit = round2(igstCredit - sgstFromIgst);
        }
    }

    // Each head's own credit, what is left of it towards the IGST still due.
    const double cgstDue = round2(s.outputCgst - cgstFromIgst);
    const double d = std::min(s.itcCgst, cgstDue);
    s.cashPayableCgst = round2(cgstDue - d);
    const double cgstCredit = round2(s.itcCgst - d);
    const double b = std::min(cgstCredit, igstDue);
    igstDue = round2(igstDue - b);
    s.closingItcCgst = round2(cgstCredit - b);
    s.paidViaItcCgst = round2(cgstFromIgst + d);

    const double sgstDue = round2(s.outputSgst - sgstFromIgst);
    const double f = std::min(s.itcSgst, sgstDue);
    s.cashPayableSgst = round2(sgstDue - f);
    const double sgstCredit = round2(s.itcSgst - f);
    const double c = std::min(sgstCredit, igstDue);
    s.cashPayableIgst = round2(igstDue - c);
    s.closingItcSgst = round2(sgstCredit - c);
    s.paidViaItcSgst = round2(sgstFromIgst + f);
    s.paidViaItcIgst = round2((a + b) + c);

    const double e = std::min(s.outputCess, s.itcCess);
    s.paidViaItcCess = e;
    s.cashPayableCess = round2(s.outputCess - e);
    s.closingItcCess = round2(s.itcCess - e);

    s.closingItcIgst = round2(igstCredit);

    s.totalPaidViaItc = round2(((s.paidViaItcIgst + s.paidViaItcCgst) + s.paidViaItcSgst) + s.paidViaItcCess);
    s.totalCashPayable =
        round2(((s.cashPayableIgst + s.cashPayableCgst) + s.cashPayableSgst) + s.cashPayableCess);
    s.totalClosingItc = round2(((s.closingItcIgst + s.closingItcCgst) + s.closingItcSgst) + s.closingItcCess);

    const auto net = [](double cash, double closing) { return cash > 0 ? cash : -closing; };
    s.netCgst = net(s.cashPayableCgst, s.closingItcCgst);
    s.netSgst = net(s.cashPayableSgst, s.closingItcSgst);
    s.netIgst = net(s.cashPayableIgst, s.closingItcIgst);
    s.netCess = net(s.cashPayableCess, s.closingItcCess);
    s.netTotal = net(s.totalCashPayable, s.totalClosingItc);

    s.outwardTaxableValue = round2(in.outwardTaxable);
    s.itcTaxableValue = round2(in.itcTaxable);
    return s;
}
