/*
 * Turns one LedgerPosting into one row of ledger_entries: the fields are laid out as a column map,
 * and the outbox repository inserts that map on the connection it is handed. No value is computed
 * or checked here, so the caller fills in balance, currency and account ready to store.
 */
#include "features/ledger/data/ledger_posting.h"

#include "core/database/row_map.h"
#include "core/utils/id_generator.h"
#include "features/sync/data/sync_outbox_repository.h"

// The time is a parameter so that lines of one document can share a created_at. LedgerRepository
// sorts by created_at and then rowid, which keeps such lines together in the order they were
// posted.
void LedgerPosting::post(SqlConnection& transaction, qint64 now) const {
    // The null deleted_at makes the line live for reads that filter on deleted_at IS NULL. Both
    // stamps start equal.
    SyncOutboxRepository::instance().insertRecorded(transaction, QStringLiteral("ledger_entries"),
                                                    RowMap{
                                                        {QStringLiteral("id"), IdGenerator::generate()},
                                                        {QStringLiteral("inventory"), SqlValue()},
                                                        {QStringLiteral("date"), date},
                                                        {QStringLiteral("reference"), reference},
                                                        {QStringLiteral("account"), account},
                                                        {QStringLiteral("description"), description},
                                                        {QStringLiteral("debit"), debit},
                                                        {QStringLiteral("credit"), credit},
                                                        {QStringLiteral("balance"), balance},
                                                        {QStringLiteral("currency_code"), currencyCode},
                                                        {QStringLiteral("currency_symbol"), currencySymbol},
                                                        {QStringLiteral("reference_type"), referenceType},
                                                        {QStringLiteral("reference_id"), referenceId},
                                                        {QStringLiteral("created_at"), now},
                                                        {QStringLiteral("updated_at"), now},
                                                        {QStringLiteral("deleted_at"), SqlValue()},
                                                    });
}
