#pragma once

#include "core/database/sql_value.h"

#include <QString>

class SqlConnection;

// The GST document register's entry for an invoice, a purchase bill or a credit note.
struct GstDocumentPosting {
    SqlValue registrationId;
    QString documentType;
    QString documentNumber;
    QString documentDate;
    QString financialYear;
    QString series;
    QString sourceTable;
    QString sourceId;

    // Writes the entry, active, under a new id and queues it, in the caller's open transaction.
    void post(SqlConnection& transaction, qint64 now) const;
};
