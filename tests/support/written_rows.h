#pragma once

#include "core/database/row_map.h"

#include <QString>

#include <memory>

class SqlConnection;

// What a writer left in the business file, checked against the outbox row it queued.
class WrittenRows {
public:
    WrittenRows() = default;
    explicit WrittenRows(std::shared_ptr<SqlConnection> db) : _db(std::move(db)) {}

    RowMap stored(const QString& table, const QString& id) const;
    // The outbox row names the written row and carries exactly `payload` (keys in writing order), and
    // the stored row holds those values (numbers compared as numbers).
    void expectWrite(const RowMap& queued, const QString& table, const QString& operation,
                     const RowMap& payload) const;

private:
    std::shared_ptr<SqlConnection> _db;
};
