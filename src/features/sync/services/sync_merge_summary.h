#pragma once

#include "features/sync/services/sync_table_counts.h"

#include <QList>
#include <QPair>
#include <QString>

// The outcome of merging pulled rows: counts per table in the order the tables were first seen, and the
// rows that were set aside because this file could not take them (see SyncConflictRepository).
class SyncMergeSummary {
public:
    struct SkippedRow {
        QString table;
        QString id;
        QString reason;
        bool operator==(const SkippedRow&) const = default;
    };

    // Adds to the table's counts, creating its entry (also for all-zero counts).
    void add(const QString& table, const SyncTableCounts& counts);
    void addSkipped(const QString& table, const QString& id, const QString& reason);
    // Sums another page into this one.
    void merge(const SyncMergeSummary& other);

    const QList<QPair<QString, SyncTableCounts>>& tables() const { return _tables; }
    SyncTableCounts counts(const QString& table) const;
    bool contains(const QString& table) const;
    const QList<SkippedRow>& skippedRows() const { return _skipped; }
    // Inserted + updated + deleted over all tables.
    int total() const;

private:
    QList<QPair<QString, SyncTableCounts>> _tables;
    QList<SkippedRow> _skipped;
};
