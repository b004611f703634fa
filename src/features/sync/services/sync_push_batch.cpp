/*
 * Collects JSON rows by table for a push and writes them out as one object of arrays. Row text is
 * never parsed here, so whoever adds a row must pass valid JSON.
 */
#include "features/sync/services/sync_push_batch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

void SyncPushBatch::addRow(const QString& table, const QByteArray& rowJson) {
    ++_rowCount;
    // Rows mostly come in runs of one table, so the last entry is tried before the search through
    // the others.
    if (!_tables.isEmpty() && _tables.last().first == table) {
        _tables.last().second.append(rowJson);
        return;
    }
    for (auto& [name, rows] : _tables) {
        if (name == table) {
            rows.append(rowJson);
            return;
        }
    }
    _tables.append({table, {rowJson}});
}

QStringList SyncPushBatch::tables() const {
    QStringList names;
    for (const auto& entry : _tables)
        names.append(entry.first);
    return names;
}

QList<QByteArray> SyncPushBatch::rows(const QString& table) const {
    for (const auto& [name, rows] : _tables) {
        if (name == table)
            return rows;
    }
    return {};
}

QList<SyncPushBatch> SyncPushBatch::split(int maxRows) const {
    QList<SyncPushBatch> parts;
    SyncPushBatch current;
    current._outboxIds = _outboxIds;
    for (const auto& [table, rows] : _tables) {
        for (const QByteArray& row : rows) {
            // Tested before adding, so a full part is closed only when another row follows: 5 rows
            // with a maximum of 2 give parts of 2, 2 and 1. The fresh batch holds no outbox ids,
            // which leaves them with the first part.
            if (current._rowCount == maxRows) {
                parts.append(current);
                current = SyncPushBatch();
            }
            current.addRow(table, row);
        }
    }
    // A batch without rows still gives one part, which keeps its outbox ids.
    if (current._rowCount > 0 || parts.isEmpty())
        parts.append(current);
    return parts;
}

QByteArray SyncPushBatch::changesJson() const {
    QByteArray json("{");
    bool firstTable = true;
    for (const auto& [table, rows] : _tables) {
        if (!firstTable)
            json.append(',');
        firstTable = false;
        const QJsonDocument key(QJsonArray{QJsonValue(table)});
        // The quoted table name, escaped by Qt's writer: ["name"] without its brackets.
        const QByteArray quoted = key.toJson(QJsonDocument::Compact);
        json.append(quoted.mid(1, quoted.size() - 2));
        json.append(":[");
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i > 0)
                json.append(',');
            json.append(rows.at(i));
        }
        json.append(']');
    }
    json.append('}');
    return json;
}
