/*
 * Writes a line's 1-based place and sorts by it; rowid settles ties between lines without one.
 */
#include "core/database/document_line_order.h"

#include "core/database/row_map.h"

void DocumentLineOrder::number(RowMap& line, qsizetype index) {
    line.set(column, qint64(index) + 1);
}

QString DocumentLineOrder::of(const QString& alias) {
    return QStringLiteral("%1.%2, %1.rowid").arg(alias, column);
}
