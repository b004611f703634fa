#pragma once

// What one merge did to one table: rows new to the file, known rows overwritten, known rows
// soft-deleted, and known rows the cloud sent again as the file holds them (this device's own changes
// coming back) or that a refill leaves as the file held them, which changed nothing and are not
// counted in the total.
struct SyncTableCounts {
    int inserted = 0;
    int updated = 0;
    int deleted = 0;
    int unchanged = 0;

    int total() const { return inserted + updated + deleted; }
    SyncTableCounts& operator+=(const SyncTableCounts& other) {
        inserted += other.inserted;
        updated += other.updated;
        deleted += other.deleted;
        unchanged += other.unchanged;
        return *this;
    }
    bool operator==(const SyncTableCounts&) const = default;
};
