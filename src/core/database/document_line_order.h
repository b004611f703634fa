#pragma once

#include <QString>

class RowMap;

// The order a document's lines (a sale's, a credit note's, a purchase's) were billed in, the same on
// every till. Each line stores its place on the document, numbered from 1 by the till that wrote it:
// the order the rows reach a file in (a pull, a refill) is no guide on the tills that did not write
// them. Lines written before the place was stored have none and keep the order of the file.
class DocumentLineOrder {
public:
    static inline const QString column = QStringLiteral("line_number");

    // Stores the place of the line at `index` (from 0) in the document's list.
    static void number(RowMap& line, qsizetype index);
    // The ORDER BY terms, without the words, for lines selected as `alias`.
    static QString of(const QString& alias);
};
