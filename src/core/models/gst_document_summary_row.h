#pragma once

#include <QString>

// One document type and series of the documents-issued summary.
struct GstDocumentSummaryRow {
    // The stored type, such as "TAX_INVOICE" or "CREDIT_NOTE".
    QString documentType{};
    QString series{};
    // Lowest and highest number of the group; "-" when there is none.
    QString fromNumber{};
    QString toNumber{};
    qint64 totalIssued = 0;
    qint64 cancelledCount = 0;

    // Derived, so it can never disagree with the two counts.
    qint64 netIssued() const { return totalIssued - cancelledCount; }
};
