#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The rows of one push request grouped by table, tables in the order they first occur and rows in the
// order they were added, with the outbox ids the request settles.
class SyncPushBatch {
public:
    void addOutboxId(const QString& id) { _outboxIds.append(id); }
    // `rowJson` is one row object as JSON text; it is sent as it stands, keeping its key order.
    void addRow(const QString& table, const QByteArray& rowJson);

    const QStringList& outboxIds() const { return _outboxIds; }
    int rowCount() const { return _rowCount; }
    QStringList tables() const;
    // The rows of one table, as added.
    QList<QByteArray> rows(const QString& table) const;

    // Consecutive parts of at most `maxRows` rows each, in row order. The outbox ids stay with the
    // first part.
    QList<SyncPushBatch> split(int maxRows) const;

    // The "changes" object as JSON text.
    QByteArray changesJson() const;

private:
    QStringList _outboxIds;
    QList<QPair<QString, QList<QByteArray>>> _tables;
    int _rowCount = 0;
};
