/*
 * Keeps the running result of a pull. Counts sit in a list searched from the front by table name,
 * so a table has one entry and entries stay in order of first arrival; set-aside rows are appended
 * as they come.
 */
#include "features/sync/services/sync_merge_summary.h"

void SyncMergeSummary::add(const QString& table, const SyncTableCounts& counts) {
    for (auto& [name, existing] : _tables) {
        if (name == table) {
            existing += counts;
            return;
        }
    }
    _tables.append({table, counts});
}

void SyncMergeSummary::addSkipped(const QString& table, const QString& id, const QString& reason) {
    _skipped.append({table, id, reason});
}

void SyncMergeSummary::merge(const SyncMergeSummary& other) {
    // Passing through add() lets a table known to both summaries share one entry.
    for (const auto& [table, counts] : other._tables)
        add(table, counts);
    _skipped.append(other._skipped);
}

SyncTableCounts SyncMergeSummary::counts(const QString& table) const {
    for (const auto& [name, counts] : _tables) {
        if (name == table)
            return counts;
    }
    // Zero counts also stand for a table without an entry; contains() tells the two apart.
    return {};
}

bool SyncMergeSummary::contains(const QString& table) const {
    for (const auto& entry : _tables) {
        if (entry.first == table)
            return true;
    }
    return false;
}

int SyncMergeSummary::total() const {
    int sum = 0;
    for (const auto& entry : _tables)
        sum += entry.second.total();
    return sum;
}
