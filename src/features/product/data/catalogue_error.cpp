/*
 * Keeps the user's sentence as both exception text and QString, and recognises SQLite constraint
 * failures by how their message begins.
 */
#include "features/product/data/catalogue_error.h"

#include "core/database/sql_error.h"

CatalogueError::CatalogueError(const QString& message)
    : std::runtime_error(message.toStdString()), _message(message) {}

QString CatalogueError::uniqueColumn(const SqlError& error) {
    static const QString prefix = QStringLiteral("UNIQUE constraint failed: ");
    const QString text = error.message();
    // The prefix must match from the first character, case included; otherwise the result is
    // empty.
    if (!text.startsWith(prefix))
        return {};
    // A composite key lists several columns; ours are all single-column.
    return text.mid(prefix.size()).section(QLatin1Char(','), 0, 0).trimmed();
}

bool CatalogueError::isForeignKeyFailure(const SqlError& error) {
    return error.message().startsWith(QStringLiteral("FOREIGN KEY constraint failed"));
}
