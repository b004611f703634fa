#pragma once

#include <QStringList>

class SqlConnection;

// The tables, references and indexes a current file must have, written out as data so that a fault
// in the definitions the program uses cannot hide in the test. Columns read "name TYPE [nn] [=default]
// [pk]" in declaration order, as PRAGMA table_info reports them. The actual* readers leave out the
// program's own derived_ objects, which are not part of the schema.
class ExpectedSchema {
public:
    static QStringList tableNames();
    static QStringList columns(const QString& table);
    // "table.column -> target" for every declared reference.
    static QStringList references();
    // "name on table(col,col)" in creation order.
    static QStringList indexes();
    // "table(column)" for every column declared UNIQUE, in table order.
    static QStringList uniqueColumns();

    // The same views of an open file.
    static QStringList actualTableNames(SqlConnection& db);
    static QStringList actualColumns(SqlConnection& db, const QString& table);
    static QStringList actualReferences(SqlConnection& db);
    static QStringList actualIndexes(SqlConnection& db);
    static QStringList actualUniqueColumns(SqlConnection& db);
};
