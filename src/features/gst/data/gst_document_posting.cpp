/*
 * Turns a filled posting into one register row and hands it to the sync outbox, which records it
 * within the caller's transaction.
 */
#include "features/gst/data/gst_document_posting.h"

#include "core/database/row_map.h"
#include "core/utils/id_generator.h"
#include "features/sync/data/sync_outbox_repository.h"

// The fields are written as given, so the caller must have filled them. Each call makes a new id:
// posting the same document twice asks for two separate rows.
void GstDocumentPosting::post(SqlConnection& transaction, qint64 now) const {
    SyncOutboxRepository::instance().insertRecorded(
        transaction, QStringLiteral("gst_documents"),
        RowMap{
            {QStringLiteral("id"), IdGenerator::generate()},
            {QStringLiteral("gst_registration_id"), registrationId},
            {QStringLiteral("document_type"), documentType},
            {QStringLiteral("document_number"), documentNumber},
            {QStringLiteral("document_date"), documentDate},
            {QStringLiteral("financial_year"), financialYear},
            {QStringLiteral("series"), series},
            {QStringLiteral("status"), QStringLiteral("ACTIVE")},
            {QStringLiteral("source_table"), sourceTable},
            {QStringLiteral("source_id"), sourceId},
            {QStringLiteral("created_at"), now},
            {QStringLiteral("updated_at"), now},
        });
}
