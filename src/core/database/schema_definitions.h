#pragma once

#include <QString>
#include <QStringList>

// The table and index definitions of the current schema, kept in one place: a new file is built from
// them, and the upgrade steps re-create tables and run indexes from the same texts, so an upgraded
// file can never drift from a new one.
class SchemaDefinitions {
public:
    // The 24 tables in creation order.
    static QStringList tableNames();
    // The "CREATE TABLE IF NOT EXISTS" statement of one table. Throws SqlError for a name not in
    // tableNames() (a programming error: callers pass fixed names).
    static QString createTable(const QString& table);
    // The 21 index statements in creation order.
    static QStringList indexStatements();
    // The first 18 index statements: those the upgrade steps run. The last three (partner transfers
    // and batch donors) are created only in a new file.
    static QStringList upgradeIndexStatements();
};
