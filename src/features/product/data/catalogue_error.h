#pragma once

#include <QString>

#include <stdexcept>

class SqlError;

// A write of the catalogue and stock store that was refused, carrying the sentence the user reads.
// Constraint failures of SQLite are turned into one of these, so nobody sees "UNIQUE constraint
// failed: products.sku".
class CatalogueError : public std::runtime_error {
public:
    explicit CatalogueError(const QString& message);

    QString message() const { return _message; }

    // "products.sku" for "UNIQUE constraint failed: products.sku"; empty for any other failure.
    static QString uniqueColumn(const SqlError& error);
    static bool isForeignKeyFailure(const SqlError& error);

private:
    QString _message;
};
