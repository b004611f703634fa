/*
 * Moves stock between businesses through rows of partner_transfers. Sending lowers the donor's
 * batch, posts a stock-out movement and records a pending row; accepting builds a batch for the
 * receiver, and a product if none holds the SKU; rejecting changes only the row. The donor's stock
 * comes back through restoreRejectedTransfer, which is handed to the sync merge engine and relies
 * on the movement written at sending. The three user actions each run in one transaction and write
 * their rows through the sync outbox. Whose side a row is on is decided by the signed-in business
 * id.
 */
#include "features/partnership/data/partner_repository.h"

#include "core/database/app_database.h"
#include "core/database/field_check.h"
#include "core/database/row_map.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/services/api_client.h"
#include "core/services/api_response.h"
#include "core/services/session_service.h"
#include "core/utils/id_generator.h"
#include "core/utils/json_text.h"
#include "core/utils/number_format.h"
#include "features/inventory/data/stock_movement_posting.h"
#include "features/partnership/data/partner_transfer_error.h"
#include "features/product/data/catalogue_values.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QUrl>

#include <cmath>
#include <stdexcept>

namespace {
// These names go to the outbox calls, while the SQL in this file spells the same tables out as
// text, so a renamed table has to change in both places.
const QString kTransfers = QStringLiteral("partner_transfers");
const QString kBatches = QStringLiteral("product_batches");
const QString kProducts = QStringLiteral("products");

// The own phone from the signed-in user: the business's phone, else the user's phone or mobile.
std::optional<QString> ownPhone() {
    const auto session = SessionService::instance().getActiveSession();
    if (!session)
        return std::nullopt;
    const QJsonObject user = session->rawUser();
    // A missing or non-object "business" reads as an empty object, so the phone is then merely
    // undefined and the loop goes on to the next candidate.
    const QJsonValue businessPhone =
        user.value(QStringLiteral("business")).toObject().value(QStringLiteral("phone"));
    for (const QJsonValue& candidate :
         {businessPhone, user.value(QStringLiteral("phone")), user.value(QStringLiteral("mobile"))}) {
        if (const auto text = JsonText::of(candidate))
            return text;
    }
    return std::nullopt;
}

// Binds absent text as SQL NULL, so that it stays different from an empty string in the row.
SqlValue orNull(const std::optional<QString>& text) {
    return text ? SqlValue(*text) : SqlValue();
}

// Keeps NULL as NULL and turns a value of another kind into its text.
SqlValue textOrNull(const SqlValue& value) {
    return value.isNull() ? SqlValue() : SqlValue(value.toText());
}

// The first present and numeric value, else 0.
double firstNumber(std::initializer_list<SqlValue> values) {
    // Present means stored as a number, so a stored 0 wins: a batch rate of 0 with a product rate
    // of 18 gives 0. NULL and text are passed over, even text that looks like a number.
    for (const SqlValue& value : values) {
        if (value.isInteger() || value.isReal())
            return value.toDouble(0.0);
    }
    return 0.0;
}

// Only builds the posting; nothing is written until the caller runs post. The transfer's id and
// the reference type "partner_transfer" are the pair restoreRejectedTransfer searches by, so they
// must stay in step with its SQL. The adjustment type follows from the type: "transfer_out" gives
// "partner_transfer_out".
StockMovementPosting movement(const QString& productId, const QString& batchId, const QString& type,
                              const QString& direction, double quantity, const QString& transferId,
                              const QString& remarks, const QDate& today) {
    return StockMovementPosting{
        .productId = productId,
        .batchId = batchId,
        .type = type,
        .referenceId = transferId,
        .referenceType = QStringLiteral("partner_transfer"),
        .adjustmentType = QStringLiteral("partner_") + type,
        .direction = direction,
        .quantity = quantity,
        .remarks = remarks,
        .date = today.toString(Qt::ISODate),
    };
}

// The restore movement's id follows from the transfer's: two devices of the donor that each restore
// before either has seen the other's restore write the same row, and the sync keeps that one row. A
// ULID all the same: the transfer's time, then 80 bits of a digest of its id.
QString restoreMovementId(const QString& transferId) {
    // The ULID alphabet has 32 characters, without I, L, O and U, so five bits pick exactly one of
    // them.
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    // The digest depends on nothing but the transfer's id. Adding a time, a device or a random
    // part would give each device its own id and the restore would be counted more than once.
    const QByteArray digest = QCryptographicHash::hash(
        QStringLiteral("transfer_restored:%1").arg(transferId).toUtf8(), QCryptographicHash::Sha256);
    // The first ten characters of a ULID are its time. An id that is not a ULID has none to lend,
    // so zeros fill the place and the result still has 10 + 16 = 26 characters.
    QString id =
        IdGenerator::isValid(transferId) ? transferId.left(10).toUpper() : QStringLiteral("0000000000");
    for (int i = 0; i < 16; ++i) {
        // Sixteen characters of five bits use the first 80 bits of the digest, taken from the
        // left.
        const int bit = i * 5;
        // Five bits may straddle two bytes, so both are joined into 16 bits before the shift. For
        // i = 3, bit is 15: byte 1 at offset 7, a shift of 4, which takes the last bit of byte 1
        // and the top four of byte 2. The last round starts at bit 75 and reads bytes 9 and 10,
        // well inside the 32 of the digest.
        const int pair =
            (static_cast<quint8>(digest.at(bit / 8)) << 8) | static_cast<quint8>(digest.at(bit / 8 + 1));
        id += QLatin1Char(kAlphabet[(pair >> (11 - bit % 8)) & 0x1F]);
    }
    return id;
}

// The businesses of a search answer; throws when the body is not what the cloud sends, since one
// unreadable element makes the whole answer untrustworthy.
QList<PartnerBusiness> partnersOf(const ApiResponse& response) {
    std::optional<QString> text = response.text();
    if (!text) {
        // A charset this program does not know reads as Latin-1; bytes that are not valid in a known
        // one leave nothing to read.
        QByteArray charset;
        // Content-Type parameters are separated by semicolons, and "charset=" is the eight
        // characters cut off here. The header value application/json; charset="utf-8" leaves
        // utf-8, without its quotes; if the parameter is repeated, the last one counts.
        for (const QByteArray& part : response.header("Content-Type").split(';')) {
            if (part.trimmed().toLower().startsWith("charset="))
                charset = part.trimmed().mid(8).trimmed().replace('"', QByteArray());
        }
        // A valid decoder means the charset is known, so the missing text must come from the bytes
        // themselves. Reading them as Latin-1 would then hide the damage behind wrong characters.
        if (QStringDecoder(charset.constData()).isValid())
            throw std::runtime_error("the answer is not valid in its charset");
        // Latin-1 has a character for every byte, so this conversion cannot fail; whether the
        // result makes sense is left to the JSON parser.
        text = QString::fromLatin1(response.body());
    }
    QJsonParseError parseError{};
    // The JSON parser takes UTF-8 only, so the decoded text is encoded again whatever charset the
    // answer came in.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw std::runtime_error(parseError.errorString().toStdString());
    if (!document.isObject())
        throw std::runtime_error("the answer is not a JSON object");
    const QJsonValue data = document.object().value(QStringLiteral("data"));
    // An object without "data", or with a null there, is an answer with no matches and not an
    // error; any other kind that is not a list throws.
    if (data.isUndefined() || data.isNull())
        return {};
    if (!data.isArray())
        throw std::runtime_error("\"data\" is not a list");
    QList<PartnerBusiness> partners;
    for (const QJsonValue& element : data.toArray()) {
        if (!element.isObject())
            throw std::runtime_error("a listed partner is not a JSON object");
        // fromJson throws on a text member of the wrong kind, and that too drops the partners
        // already collected.
        partners.append(PartnerBusiness::fromJson(element.toObject()));
    }
    return partners;
}

// The last step of both answers. It takes the complete changed row, finds the id inside it, and
// returns a transfer built from that same map instead of reading the row again.
PartnerTransfer rewriteTransfer(SqlConnection& tx, const RowMap& copy) {
    // A file merged by an earlier version may hold a partner's infinite or NaN number, which the outbox
    // cannot send: the answer is refused with a sentence, and the partner's next copy of the row mends it.
    for (const auto& [column, value] : copy) {
        // Integers are always finite, so only reals are tested, and this must come before the
        // outbox write. In acceptTransfer the product, batch and movement are already written by
        // now, so the throw has to leave through the transaction. The column name is made readable
        // for the user: transfer_cost_price becomes "transfer cost price".
        if (value.isReal() && !std::isfinite(value.real()))
            throw PartnerTransferError(
                QStringLiteral("The transfer's %1 is not a finite number; it can be answered once the "
                               "partner sends the transfer again.")
                    .arg(QString(column).replace(QLatin1Char('_'), QLatin1Char(' '))));
    }
    // The id comes from the row itself, so a caller must not pass a map that holds only the
    // changed columns.
    const QString id = copy.value(QStringLiteral("id")).toText();
    SyncOutboxRepository::instance().updateRecorded(tx, kTransfers, id, copy);
    return PartnerTransfer::fromMap(copy);
}
} // namespace

PartnerRepository::PartnerRepository() {
    installSyncRestore();
}

// The query is taken by value because the coroutine can be suspended after the caller's own string
// is gone. A failed request, another status than 200 and an unreadable body all end as an empty
// list, so a caller cannot tell them from a search without matches; only exceptions leave a line
// in the debug log.
QCoro::Task<QList<PartnerBusiness>> PartnerRepository::searchPartners(QString query) const {
    try {
        // Encoded as a URI component: letters, digits and - _ . ! ~ * ' ( ) stay as they are.
        const QString path = QStringLiteral("/partners/search?query=") +
                             QString::fromLatin1(QUrl::toPercentEncoding(query, QByteArrayLiteral("!~*'()")));
        QCoro::Task<ApiResponse> request = ApiClient::instance().get(path);
        const ApiResponse response = co_await request;
        // Checked before the body is parsed, since an error answer need not have the shape
        // partnersOf expects.
        if (response.statusCode() != 200)
            co_return QList<PartnerBusiness>{};
        co_return partnersOf(response);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Partner search error: ") + QString::fromUtf8(error.what());
        co_return QList<PartnerBusiness>{};
    }
}

// Must have run before a sync merges a rejected transfer, or the merge engine has no function from
// here to give the donor its stock back. The constructor calls it, so each new repository
// registers the same function again.
void PartnerRepository::installSyncRestore() {
    SyncMergeEngine::instance().setRejectedTransferRestore(&PartnerRepository::restoreRejectedTransfer);
}

// The session holds the id as text while the transfer columns are compared as integers. Text that
// is not a whole number gives nullopt, the same as no business at all, and the callers then refuse
// the action or return nothing.
std::optional<qint64> PartnerRepository::_currentBusinessId() {
    const auto id = SessionService::instance().getActiveBusinessId();
    if (!id)
        return std::nullopt;
    bool ok = false;
    const qint64 parsed = id->toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

// Incoming means that our business is the receiver, whatever the status, so answered transfers are
// listed too unless the filter leaves them out.
QList<PartnerTransfer>
PartnerRepository::getIncomingTransfers(const std::optional<QString>& statusFilter) const {
    return transfers(QStringLiteral("receiver_business_id"), statusFilter);
}

// The same listing seen from the donor's side.
QList<PartnerTransfer>
PartnerRepository::getOutgoingTransfers(const std::optional<QString>& statusFilter) const {
    return transfers(QStringLiteral("donor_business_id"), statusFilter);
}

// The column name is joined into the SQL as it stands, so only fixed names such as those of the
// two callers may be passed; the id and the status are bound as values.
QList<PartnerTransfer> PartnerRepository::transfers(const QString& idColumn,
                                                    const std::optional<QString>& statusFilter) const {
    // Without a known own business nothing can be told apart as ours: listing every row of the file
    // would show other businesses' transfers as if they were our own.
    const auto ownId = _currentBusinessId();
    if (!ownId)
        return {};
    const auto phone = ownPhone();
    QString sql =
        QStringLiteral("SELECT * FROM partner_transfers WHERE ") + idColumn + QStringLiteral(" = ?");
    QList<SqlValue> values{*ownId};
    // No filter, an empty one and "all" mean the same: no condition on the status.
    if (statusFilter && !statusFilter->isEmpty() && *statusFilter != QLatin1String("all")) {
        sql += QStringLiteral(" AND status = ?");
        // Values bind by position, so the status has to follow the business id, as its placeholder
        // does in the SQL.
        values.append(*statusFilter);
    }
    // Several transfers can share one millisecond; the id as second key keeps their order the same
    // from one call to the next.
    sql += QStringLiteral(" ORDER BY created_at DESC, id DESC");

    QList<PartnerTransfer> result;
    // The row is a copy, so the phone filled in below reaches the returned transfer but is not
    // stored.
    for (RowMap row : AppDatabase::instance().database()->query(sql, values)) {
        if (phone && !phone->isEmpty()) {
            for (const QString& side : {QStringLiteral("donor"), QStringLiteral("receiver")}) {
                const QString phoneColumn = side + QStringLiteral("_business_phone");
                const SqlValue stored = row.value(side + QStringLiteral("_business_id"));
                // Our phone goes only to the side that carries our id, and only where none is
                // stored. With own id 7, donor 7 and receiver 9, an empty donor phone is filled
                // while an empty receiver phone stays empty.
                if (row.value(phoneColumn).toText().isEmpty() && stored.isInteger() &&
                    stored.integer() == *ownId)
                    row.set(phoneColumn, *phone);
            }
        }
        result.append(PartnerTransfer::fromMap(row));
    }
    return result;
}

// Counts just the transfers that wait for our answer: pending ones sent to us. Our own pending
// outgoing ones are not counted, as it is the partner who must act on them.
int PartnerRepository::getAlertsCount() const {
    const auto ownId = _currentBusinessId();
    if (!ownId)
        return 0;
    return static_cast<int>(
        AppDatabase::instance()
            .database()
            ->queryValue(
                QStringLiteral(
                    "SELECT COUNT(*) FROM partner_transfers WHERE status = ? AND receiver_business_id = ?"),
                {QStringLiteral("pending"), *ownId})
            .toInteger(0));
}

// Checks the request first, then in one transaction lowers the batch, posts the movement and
// writes the pending transfer. Splitting these would allow stock to leave without a transfer row,
// or a transfer without its stock-out. Nothing here touches the receiver's stock, which changes
// only in acceptTransfer.
PartnerTransfer PartnerRepository::initiateTransfer(qint64 receiverBusinessId,
                                                    const QString& receiverBusinessName,
                                                    const std::optional<QString>& receiverBusinessPhone,
                                                    const QString& sourceBatchId, double quantity,
                                                    std::optional<double> transferCostPrice,
                                                    std::optional<double> suggestedSellingPrice,
                                                    const std::optional<QString>& notes) const {
    // A transfer must be ours and go to someone else, with a real quantity: a zero or negative one
    // would add stock to our batch out of nothing.
    const auto donorId = _currentBusinessId();
    if (!donorId)
        throw PartnerTransferError(QStringLiteral("Sign in to a business before transferring stock."));
    if (receiverBusinessId == *donorId)
        throw PartnerTransferError(QStringLiteral("Stock cannot be transferred to your own business."));
    // Written as a negation so that NaN is refused as well: a comparison with NaN is false, and a
    // plain "quantity <= 0" would let it through.
    if (!(quantity > 0))
        throw PartnerTransferError(QStringLiteral("Transfer quantity must be greater than zero."));
    FieldCheck::quantity(QStringLiteral("Transfer quantity"), quantity);
    FieldCheck::amount(QStringLiteral("Transfer cost price"), transferCostPrice);
    FieldCheck::amount(QStringLiteral("Suggested selling price"), suggestedSellingPrice);

    const auto session = SessionService::instance().getActiveSession();
    // Names are copied into the row, so a session without a business name still needs some text
    // here.
    const QString donorName =
        (session ? session->businessName() : std::nullopt).value_or(QStringLiteral("Current Business"));
    const auto donorPhone = ownPhone();
    // The time is read once, so that the batch, the movement and the transfer all carry the same
    // moment.
    const qint64 now = Platform::clock().nowMs();
    const QDate today = Platform::clock().today();

    auto db = AppDatabase::instance().database();
    return withTransaction(*db, [&](SqlConnection& tx) {
        // Read inside the transaction, so that the stock tested below is the stock the new value
        // is worked out from.
        const QList<RowMap> batches =
            tx.query(QStringLiteral("SELECT * FROM product_batches WHERE id = ? LIMIT 1"), {sourceBatchId});
        if (batches.isEmpty())
            throw PartnerTransferError(QStringLiteral("Source batch not found in your inventory."));
        const RowMap& batch = batches.first();
        const QString batchNumber = batch.value(QStringLiteral("batch_number")).toText();
        const double stock = batch.value(QStringLiteral("current_stock")).toDouble(0.0);
        // Sending the whole batch is allowed: with 10 in stock, a request for 10 leaves 0, one for
        // 4 leaves 6, and one for 11 is refused.
        if (stock < quantity)
            throw PartnerTransferError(QStringLiteral("Insufficient stock in batch ") + batchNumber +
                                       QStringLiteral(". Available: ") + NumberFormat::decimal(stock) +
                                       QStringLiteral(", Requested: ") + NumberFormat::decimal(quantity));

        const QString productId = batch.value(QStringLiteral("product_id")).toText();
        // When the product is gone, value(0) gives an empty row instead of failing, and the
        // fallbacks in the transfer row below take over, such as "Transferred Item" for the name.
        const RowMap product =
            tx.query(QStringLiteral("SELECT * FROM products WHERE id = ? LIMIT 1"), {productId}).value(0);
        const QString name = product.value(QStringLiteral("name")).toText();
        const QString sku = product.value(QStringLiteral("sku")).toText();
        const QString unit = product.value(QStringLiteral("unit")).toText();
        const QString taxCategory = product.value(QStringLiteral("tax_category")).toText();

        // Holds the new stock as an absolute figure, not a difference, which is why the read above
        // must belong to the same transaction.
        SyncOutboxRepository::instance().updateRecorded(
            tx, kBatches, sourceBatchId,
            RowMap{{QStringLiteral("current_stock"), stock - quantity}, {QStringLiteral("updated_at"), now}});

        // Generated before the transfer row exists, because the movement has to refer to it.
        const QString transferId = IdGenerator::generate();
        // This movement is more than a log entry: if the partner rejects, restoreRejectedTransfer
        // takes the batch and the quantity from it and not from the transfer. A blank receiver
        // name is replaced by the id in the remark, as in "#42".
        movement(productId, sourceBatchId, QStringLiteral("transfer_out"), QStringLiteral("out"), quantity,
                 transferId,
                 QStringLiteral("Stock transferred to partner business ") +
                     (receiverBusinessName.trimmed().isEmpty()
                          ? QLatin1Char('#') + QString::number(receiverBusinessId)
                          : receiverBusinessName.trimmed()),
                 today)
            .post(tx, now);

        // A snapshot of product and batch, because acceptTransfer builds the receiver's product
        // and batch from these columns alone. Rates come from the batch before the product, and
        // prices from the caller before the batch. A missing MRP stays NULL, so that it is not
        // taken for a price of 0. The target ids and the response time stay NULL until an answer
        // is written, and remaining_stock starts at the full quantity with nothing sold.
        const RowMap transfer{
            {QStringLiteral("id"), transferId},
            {QStringLiteral("donor_business_id"), *donorId},
            {QStringLiteral("receiver_business_id"), receiverBusinessId},
            {QStringLiteral("donor_user_id"), SqlValue()},
            {QStringLiteral("receiver_user_id"), SqlValue()},
            {QStringLiteral("source_product_id"), productId},
            {QStringLiteral("source_batch_id"), sourceBatchId},
            {QStringLiteral("target_product_id"), SqlValue()},
            {QStringLiteral("target_batch_id"), SqlValue()},
            {QStringLiteral("donor_business_name"), donorName},
            {QStringLiteral("donor_business_phone"), orNull(donorPhone)},
            {QStringLiteral("receiver_business_name"), receiverBusinessName},
            {QStringLiteral("receiver_business_phone"), orNull(receiverBusinessPhone)},
            {QStringLiteral("product_name"), name.isEmpty() ? QStringLiteral("Transferred Item") : name},
            {QStringLiteral("product_sku"),
             sku.isEmpty() ? QStringLiteral("SKU-") + QString::number(now) : sku},
            {QStringLiteral("category"), textOrNull(product.value(QStringLiteral("category")))},
            {QStringLiteral("unit"), unit.isEmpty() ? QStringLiteral("Piece") : unit},
            {QStringLiteral("hsn_code"), textOrNull(product.value(QStringLiteral("hsn_code")))},
            {QStringLiteral("tax_category"), taxCategory.isEmpty() ? QStringLiteral("TAXABLE") : taxCategory},
            {QStringLiteral("gst_rate"), firstNumber({batch.value(QStringLiteral("gst_rate")),
                                                      product.value(QStringLiteral("gst_rate"))})},
            {QStringLiteral("cess_rate"), firstNumber({batch.value(QStringLiteral("cess_rate")),
                                                       product.value(QStringLiteral("cess_rate"))})},
            {QStringLiteral("batch_number"), batchNumber},
            {QStringLiteral("manufacture_date"), textOrNull(batch.value(QStringLiteral("manufacture_date")))},
            {QStringLiteral("expiry_date"), textOrNull(batch.value(QStringLiteral("expiry_date")))},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("transfer_cost_price"),
             transferCostPrice ? *transferCostPrice
                               : firstNumber({batch.value(QStringLiteral("cost_price"))})},
            {QStringLiteral("suggested_selling_price"),
             suggestedSellingPrice ? *suggestedSellingPrice
                                   : firstNumber({batch.value(QStringLiteral("selling_price"))})},
            {QStringLiteral("mrp"), batch.value(QStringLiteral("mrp")).isNull()
                                        ? SqlValue()
                                        : SqlValue(batch.value(QStringLiteral("mrp")).toDouble(0.0))},
            {QStringLiteral("status"), QStringLiteral("pending")},
            {QStringLiteral("rejection_reason"), SqlValue()},
            {QStringLiteral("notes"), orNull(notes)},
            {QStringLiteral("responded_at"), SqlValue()},
            {QStringLiteral("remaining_stock"), quantity},
            {QStringLiteral("sold_quantity"), 0.0},
            {QStringLiteral("created_at"), now},
            {QStringLiteral("updated_at"), now},
            {QStringLiteral("deleted_at"), SqlValue()}};
        SyncOutboxRepository::instance().insertRecorded(tx, kTransfers, transfer);
        return PartnerTransfer::fromMap(transfer);
    });
}

// The common gate of accept and reject, throwing unless the transfer can be answered now. It must
// run in the transaction that writes the answer: a second answer then finds a status other than
// pending and stops. The raw row is returned, not the parsed transfer, so that the caller can
// write it back with all its columns.
RowMap PartnerRepository::answerableTransfer(SqlConnection& tx, const QString& transferId) {
    const QList<RowMap> rows =
        tx.query(QStringLiteral("SELECT * FROM partner_transfers WHERE id = ? LIMIT 1"), {transferId});
    if (rows.isEmpty())
        throw PartnerTransferError(QStringLiteral("Transfer record not found."));
    const PartnerTransfer transfer = PartnerTransfer::fromMap(rows.first());
    // Only the business the stock was sent to may answer; the donor answering its own transfer would
    // take back or duplicate stock it has no claim to.
    const auto ownId = _currentBusinessId();
    // The donor is tested separately from the receiver, so a row naming our business on both sides
    // is refused too.
    if (!ownId || transfer.receiver_business_id != *ownId || transfer.donor_business_id == *ownId)
        throw PartnerTransferError(QStringLiteral("Only the receiving business can answer this transfer."));
    // The message quotes the stored status, for example "Transfer is already accepted."
    if (transfer.status != QLatin1String("pending"))
        throw PartnerTransferError(QStringLiteral("Transfer is already ") + transfer.status +
                                   QStringLiteral("."));
    return rows.first();
}

// Shows in advance which product acceptTransfer would join, since both use the same lookup. The
// result may be a deactivated product, and it can be out of date by the time the transfer is
// accepted.
std::optional<Product> PartnerRepository::productHoldingSku(const QString& sku) const {
    const RowMap product = productWithSku(*AppDatabase::instance().database(), sku);
    if (product.isEmpty())
        return std::nullopt;
    return Product::fromMap(product);
}

// The sort key is 0 for a live product and 1 for a deactivated one, so a live product wins if both
// hold the SKU. Without a match the row is empty, which is what both callers test for.
RowMap PartnerRepository::productWithSku(SqlConnection& db, const QString& sku) {
    return db
        .query(QStringLiteral("SELECT * FROM products WHERE sku = ? "
                              "ORDER BY deleted_at IS NOT NULL LIMIT 1"),
               {sku})
        .value(0);
}

// Works in order: check that the transfer may be answered, check the partner's values, find or
// create the product, create the batch, post the stock-in, and mark the transfer accepted. The two
// prices are the receiver's own choice; the transfer's cost and suggested selling price are not
// used here.
PartnerTransfer PartnerRepository::acceptTransfer(const QString& transferId, double costPrice,
                                                  double sellingPrice) const {
    // The caller's prices do not depend on the database, so they are checked before a transaction
    // is opened.
    FieldCheck::amount(QStringLiteral("Cost price"), costPrice);
    FieldCheck::amount(QStringLiteral("Selling price"), sellingPrice);
    const qint64 now = Platform::clock().nowMs();
    const QDate today = Platform::clock().today();
    auto db = AppDatabase::instance().database();
    return withTransaction(*db, [&](SqlConnection& tx) {
        // Kept unchanged beside the parsed transfer: the checks and new rows read the parsed form,
        // while the answer at the end is written from this row.
        const RowMap row = answerableTransfer(tx, transferId);
        const PartnerTransfer transfer = PartnerTransfer::fromMap(row);
        // Every value the new batch and product take from the partner's row passes the checks our own
        // product form's writes pass, so a partner cannot put into our catalogue what we could not.
        FieldCheck::quantity(QStringLiteral("The transfer's quantity"), transfer.quantity);
        FieldCheck::gstRate(tx, QStringLiteral("The transfer's GST rate"), transfer.gst_rate);
        FieldCheck::percent(QStringLiteral("The transfer's cess rate"), transfer.cess_rate);
        FieldCheck::amount(QStringLiteral("The transfer's MRP"), transfer.mrp);
        // The parsed category is kept for a new product; if the SKU is already held, the category
        // of that product is used instead.
        const TaxCategory taxCategory = CatalogueValues::checkTaxCategory(
            QStringLiteral("The transfer's tax category"), transfer.tax_category);
        CatalogueValues::checkHsnCode(QStringLiteral("The transfer's HSN code"), transfer.hsn_code);

        // The SKU is unique across live and deactivated products alike: reuse whichever holds it (a
        // deactivated one comes back to life, as the accept dialog says) rather than replacing it and
        // losing its history.
        const RowMap existing = productWithSku(tx, transfer.product_sku);
        // The new batch bills under the category of the product it joins, as a batch typed into our own
        // form does.
        const TaxCategory billedAs =
            existing.isEmpty()
                ? taxCategory
                : TaxCategory::fromString(existing.value(QStringLiteral("tax_category")).toText());
        // Has to wait until the product is known, because the rate is judged by the category the
        // batch will bill under. The partner's own category may allow a rate that the existing
        // product's category does not.
        CatalogueValues::checkUntaxedRate(QStringLiteral("The transfer's GST rate"), billedAs,
                                          transfer.gst_rate, QStringLiteral("GST"));
        CatalogueValues::checkUntaxedRate(QStringLiteral("The transfer's cess rate"), billedAs,
                                          transfer.cess_rate, QStringLiteral("cess"));
        QString productId;
        if (!existing.isEmpty()) {
            productId = existing.value(QStringLiteral("id")).toText();
            // Only a deactivated product is written, and only to clear its deletion mark. Its
            // name, unit, category and rates stay as the receiver had them, even where the
            // transfer says otherwise.
            if (!existing.value(QStringLiteral("deleted_at")).isNull()) {
                SyncOutboxRepository::instance().updateRecorded(
                    tx, kProducts, productId,
                    RowMap{{QStringLiteral("deleted_at"), SqlValue()}, {QStringLiteral("updated_at"), now}});
            }
        } else {
            // A new product takes its details from the transfer, and its id is made here because
            // the partner's source_product_id belongs to the partner's catalogue.
            productId = IdGenerator::generate();
            SyncOutboxRepository::instance().insertRecorded(
                tx, kProducts,
                RowMap{{QStringLiteral("id"), productId},
                       {QStringLiteral("name"), transfer.product_name},
                       {QStringLiteral("sku"), transfer.product_sku},
                       {QStringLiteral("category"), orNull(transfer.category)},
                       {QStringLiteral("unit"), transfer.unit.value_or(QStringLiteral("Piece"))},
                       {QStringLiteral("hsn_code"), CatalogueValues::trimmedOrNull(transfer.hsn_code)},
                       {QStringLiteral("tax_category"), taxCategory.value()},
                       {QStringLiteral("gst_rate"), transfer.gst_rate},
                       {QStringLiteral("cess_rate"), transfer.cess_rate},
                       {QStringLiteral("created_at"), now},
                       {QStringLiteral("updated_at"), now},
                       {QStringLiteral("deleted_at"), SqlValue()}});
        }

        // Received stock gets a batch of its own even when the product already exists, so its
        // prices, expiry and donor are not mixed with those of other stock.
        const QString batchId = IdGenerator::generate();
        // The opening stock is 0 because the quantity arrives through the transfer_in movement
        // posted below; the current stock is set to that same quantity, so the two must change
        // together. For a transfer of 4, the batch opens at 0, holds 4, and has one movement of 4
        // in.
        SyncOutboxRepository::instance().insertRecorded(
            tx, kBatches,
            RowMap{{QStringLiteral("id"), batchId},
                   {QStringLiteral("product_id"), productId},
                   {QStringLiteral("godown_id"), SqlValue()},
                   {QStringLiteral("godown_name"), SqlValue()},
                   {QStringLiteral("batch_number"), transfer.batch_number},
                   {QStringLiteral("manufacture_date"), orNull(transfer.manufacture_date)},
                   {QStringLiteral("expiry_date"), orNull(transfer.expiry_date)},
                   {QStringLiteral("cost_price"), costPrice},
                   {QStringLiteral("selling_price"), sellingPrice},
                   {QStringLiteral("mrp"), transfer.mrp ? SqlValue(*transfer.mrp) : SqlValue()},
                   {QStringLiteral("opening_stock"), 0.0},
                   {QStringLiteral("current_stock"), transfer.quantity},
                   {QStringLiteral("reorder_level"), 0},
                   {QStringLiteral("include_tax"), 0},
                   {QStringLiteral("gst_rate"), transfer.gst_rate},
                   {QStringLiteral("cess_rate"), transfer.cess_rate},
                   {QStringLiteral("is_primary"), 0},
                   {QStringLiteral("donor_id"), QString::number(transfer.donor_business_id)},
                   {QStringLiteral("created_at"), now},
                   {QStringLiteral("updated_at"), now},
                   {QStringLiteral("deleted_at"), SqlValue()}});
        // Posted after the batch is inserted, since it refers to the batch and product ids settled
        // above.
        movement(productId, batchId, QStringLiteral("transfer_in"), QStringLiteral("in"), transfer.quantity,
                 transferId,
                 QStringLiteral("Received and accepted partner stock from ") + transfer.donor_business_name,
                 today)
            .post(tx, now);

        // Starts from the whole stored row, so that columns not set here, such as the donor's
        // names and prices, go back unchanged.
        RowMap copy = row;
        // Ties the transfer to what was created or reused on our side; the source ids keep
        // pointing to the donor's records.
        copy.set(QStringLiteral("target_product_id"), productId);
        copy.set(QStringLiteral("target_batch_id"), batchId);
        copy.set(QStringLiteral("status"), QStringLiteral("accepted"));
        copy.set(QStringLiteral("responded_at"), now);
        copy.set(QStringLiteral("updated_at"), now);
        // Comes last, so the status reads accepted only once the product, batch and movement have
        // been written.
        return rewriteTransfer(tx, copy);
    });
}

// Writes only the answer. The receiver never held the stock, so no batch or movement changes here;
// the donor gets it back when the rejected row reaches its own database and
// restoreRejectedTransfer runs there.
PartnerTransfer PartnerRepository::rejectTransfer(const QString& transferId,
                                                  const std::optional<QString>& reason) const {
    const qint64 now = Platform::clock().nowMs();
    auto db = AppDatabase::instance().database();
    return withTransaction(*db, [&](SqlConnection& tx) {
        RowMap copy = answerableTransfer(tx, transferId);
        copy.set(QStringLiteral("status"), QStringLiteral("rejected"));
        // A reason is optional; without one the column is set to NULL.
        copy.set(QStringLiteral("rejection_reason"), orNull(reason));
        copy.set(QStringLiteral("responded_at"), now);
        copy.set(QStringLiteral("updated_at"), now);
        return rewriteTransfer(tx, copy);
    });
}

// Gives a rejected transfer's quantity back to the batch it left, using the transaction it is
// passed. Cases it does not apply to return quietly instead of throwing. It does not test the
// status itself, so it must be called for rejected transfers only.
void PartnerRepository::restoreRejectedTransfer(SqlConnection& tx, const RowMap& transfer,
                                                const QString& transferId,
                                                SyncMergeEngine::TouchedBatches& touched) {
    const auto ownId = _currentBusinessId();
    const SqlValue donor = transfer.value(QStringLiteral("donor_business_id"));
    // Only the donor gave up stock, so the receiver's database must not gain any. A donor id that
    // is missing reads as -1 and so does not match a usual business id.
    if (!ownId || donor.toInteger(-1) != *ownId)
        return;
    // The pulled row says what was rejected; how much and from which batch comes only from our own
    // stock-out, so a changed quantity or batch in the row cannot mint stock.
    const QList<RowMap> out = tx.query(
        QStringLiteral(
            "SELECT product_id, batch_id, quantity FROM inventory_movements WHERE reference_id = ? AND "
            "reference_type = 'partner_transfer' AND type = 'transfer_out' AND deleted_at IS NULL "
            "ORDER BY created_at LIMIT 1"),
        {transferId});
    // Without a recorded stock-out there is no proof that this database ever gave the stock away,
    // so nothing is added.
    if (out.isEmpty())
        return;
    const QString batchId = out.first().value(QStringLiteral("batch_id")).toText();
    const QList<RowMap> batch =
        tx.query(QStringLiteral("SELECT product_id FROM product_batches WHERE id = ? LIMIT 1"), {batchId});
    // A movement without a batch, or one whose batch is no longer in the table, leaves nowhere to
    // put the stock.
    if (batchId.isEmpty() || batch.isEmpty())
        return;
    // The same rejection can be merged more than once; this stops a second restore from adding the
    // quantity again.
    if (StockMovementPosting::transferRestored(tx, transferId))
        return;

    // The batch's present product comes first, so the restore is booked where the batch is now;
    // the product named in the old movement serves only if the batch has none.
    QString productId = batch.first().value(QStringLiteral("product_id")).toText();
    if (productId.isEmpty())
        productId = out.first().value(QStringLiteral("product_id")).toText();
    // Mirrors the stock-out with the direction turned round: 4 out of the batch becomes 4 into the
    // same batch, under the same transfer id.
    StockMovementPosting restore =
        movement(productId, batchId, QStringLiteral("transfer_restored"), QStringLiteral("in"),
                 out.first().value(QStringLiteral("quantity")).toDouble(0.0), transferId,
                 StockMovementPosting::transferRestoredRemark(transfer), Platform::clock().today());
    // Must be set before the post below. Replace can only overwrite the other device's row if both
    // carry this same id; with a generated id the two would stand side by side and count twice.
    restore.id = restoreMovementId(transferId);
    // The other device of the donor may have written this same restore first.
    restore.post(tx, Platform::clock().nowMs(), SqlConflict::Replace);
    // The batch's current_stock is not written in this function. The batch is reported to the
    // merge through this set instead, so leaving the line out would keep the merge from learning
    // that its movements changed.
    touched.add(batchId);
}
