#pragma once

#include "core/database/row_map.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;

// The version-4 step: rows of the business tables were keyed by integers and are re-keyed to ULID
// texts. Every row is read into memory, the tables are dropped and re-created from the current
// definitions, and the rows are written back with their references rewritten to the new ids.
class UlidMigration {
public:
    // Throws SqlError on any failure; the caller's transaction then rolls the whole upgrade back.
    static void migrateToV4Ulid(SqlConnection& db);

private:
    explicit UlidMigration(SqlConnection& db) : _db(db) {}
    void run();

    void takeSnapshot();
    void assignIds();
    void dropTables();
    void createTables();
    void writeBack();
    void checkCounts();

    RowMap rewritten(const QString& table, const RowMap& row);
    // The new id of a row or of a required reference: never null.
    QString mapId(const QString& table, const SqlValue& oldValue) const;
    // The new id of an optional reference, or null when the old value names nothing.
    SqlValue mapOptionalId(const QString& table, const SqlValue& oldValue) const;
    SqlValue byReferenceType(const RowMap& row) const;
    SqlValue bySourceTable(const RowMap& row) const;
    void safeInsert(const QString& table, const RowMap& row);

    SqlConnection& _db;
    QHash<QString, QList<RowMap>> _snapshot;
    QHash<QString, QHash<QString, QString>> _idMaps;
    QHash<QString, QStringList> _columns;
};
