#pragma once

// What one merge did to one table: rows new to the file, known rows overwritten, known rows
// soft-deleted.
struct SyncTableCounts {
    int inserted = 0;
    int updated = 0;
    int deleted = 0;

    int total() const { return inserted + updated + deleted; }
    SyncTableCounts& operator+=(const SyncTableCounts& other) {
        inserted += other.inserted;
        updated += other.updated;
        deleted += other.deleted;
        return *this;
    }
    bool operator==(const SyncTableCounts&) const = default;
};
