/*
 * Compares a queued outbox row with the expected payload, then reads the written row back by its
 * id and compares it column by column.
 */
#include "support/written_rows.h"

#include "core/database/sql_connection.h"

#include <gtest/gtest.h>

// A row that does not exist comes back as an empty RowMap.
RowMap WrittenRows::stored(const QString& table, const QString& id) const {
    return _db->query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE id = ?"), {id})
        .value(0);
}

void WrittenRows::expectWrite(const RowMap& queued, const QString& table, const QString& operation,
                              const RowMap& payload) const {
    const QString id = payload[QStringLiteral("id")].text();
    EXPECT_EQ(queued["table_name"].text(), table);
    EXPECT_EQ(queued["row_id"].text(), id) << table.toStdString();
    EXPECT_EQ(queued["operation"].text(), operation) << table.toStdString();
    EXPECT_EQ(queued["payload"].text(), payload.toJsonText()) << table.toStdString();
    const RowMap row = stored(table, id);
    // Only the payload's columns are compared, so further columns of the stored row do not fail
    // the check.
    for (const auto& [column, value] : payload) {
        const SqlValue actual = row.value(column);
        // An integer 5 and a real 5.0 count as equal here.
        if (value.isNumber() && actual.isNumber())
            EXPECT_DOUBLE_EQ(actual.toDouble(), value.toDouble())
                << table.toStdString() << "." << column.toStdString();
        else
            EXPECT_EQ(actual, value) << table.toStdString() << "." << column.toStdString();
    }
}
