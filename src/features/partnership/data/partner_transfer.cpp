/*
 * Builds a PartnerTransfer from one database row, column by column, through small readers that
 * differ in strictness. For most columns null becomes an absent value or a default, while a value
 * of the wrong kind throws and so gives up the whole row. The id and the answer time are read more
 * leniently, since they may arrive in several forms. The status tests then work on the stored text
 * alone, so a status outside the three known words answers false to each of them.
 */
#include "features/partnership/data/partner_transfer.h"

#include "core/database/row_map.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace {
// Puts the column name in the message so that a failed read can be traced to it. Being noreturn,
// it lets a reader end on this call without returning a value.
[[noreturn]] void wrongKind(const QString& column, const char* expected) {
    throw std::runtime_error(QStringLiteral("partner_transfers.%1 must hold %2")
                                 .arg(column, QLatin1String(expected))
                                 .toStdString());
}

std::optional<QString> optionalText(const RowMap& row, const QString& column) {
    const SqlValue value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    if (!value.isText())
        wrongKind(column, "text");
    return value.text();
}

// The fallback stands in for null only: an empty text in the row stays empty and does not turn
// into the default.
QString text(const RowMap& row, const QString& column, const QString& fallback = QString()) {
    return optionalText(row, column).value_or(fallback);
}

// The same column may hold 5 as an integer and 5.5 as a real, so both kinds are taken and widened
// to double.
std::optional<double> optionalNumber(const RowMap& row, const QString& column) {
    const SqlValue value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    if (value.isInteger())
        return static_cast<double>(value.integer());
    if (value.isReal())
        return value.real();
    wrongKind(column, "a number");
}

// Null and a stored 0 both come out as 0.0; a column where the two must stay apart, such as mrp,
// is read with optionalNumber instead.
double number(const RowMap& row, const QString& column) {
    return optionalNumber(row, column).value_or(0.0);
}

// Stricter than optionalNumber: a real is refused even when it is whole, such as 5.0, so an id is
// never rounded.
std::optional<qint64> optionalInteger(const RowMap& row, const QString& column) {
    const SqlValue value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    if (!value.isInteger())
        wrongKind(column, "an integer");
    return value.integer();
}

// The moment of an answer: an integer, its digit text or an ISO date and time (as another program
// writing the cloud's row might send it); a real is rounded to whole milliseconds.
std::optional<qint64> moment(const RowMap& row, const QString& column) {
    const SqlValue value = row.value(column);
    if (value.isInteger())
        return value.integer();
    // llround has no defined result for NaN or infinity, so those give none; 1500.6 becomes 1501.
    if (value.isReal())
        return std::isfinite(value.real()) ? std::optional<qint64>(std::llround(value.real())) : std::nullopt;
    if (!value.isText())
        return std::nullopt;
    const QString text = value.text().trimmed();
    bool digits = false;
    // Digits are tried first. "1704067200000" is taken as it stands, while "2024-01-01T00:00:00Z"
    // fails here because of its dashes and is parsed below to that same number. A date without an
    // offset counts as local time.
    const qint64 ms = text.toLongLong(&digits);
    if (digits)
        return ms;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (parsed.isValid())
        return parsed.toMSecsSinceEpoch();
    return std::nullopt;
}

std::optional<QString> anyAsText(const RowMap& row, const QString& column) {
    const SqlValue value = row.value(column);
    if (value.isNull())
        return std::nullopt;
    return value.toText();
}
} // namespace

PartnerTransfer PartnerTransfer::fromMap(const RowMap& row) {
    PartnerTransfer t;
    t.id = anyAsText(row, QStringLiteral("id")).value_or(QString());
    t.donor_business_id = optionalInteger(row, QStringLiteral("donor_business_id")).value_or(0);
    t.receiver_business_id = optionalInteger(row, QStringLiteral("receiver_business_id")).value_or(0);
    t.donor_business_name = text(row, QStringLiteral("donor_business_name"));
    t.receiver_business_name = text(row, QStringLiteral("receiver_business_name"));
    t.donor_business_phone = optionalText(row, QStringLiteral("donor_business_phone"));
    t.receiver_business_phone = optionalText(row, QStringLiteral("receiver_business_phone"));
    t.product_name = text(row, QStringLiteral("product_name"));
    t.product_sku = text(row, QStringLiteral("product_sku"));
    t.category = optionalText(row, QStringLiteral("category"));
    t.unit = optionalText(row, QStringLiteral("unit"));
    t.hsn_code = optionalText(row, QStringLiteral("hsn_code"));
    t.tax_category = text(row, QStringLiteral("tax_category"), QStringLiteral("TAXABLE"));
    t.gst_rate = number(row, QStringLiteral("gst_rate"));
    t.cess_rate = number(row, QStringLiteral("cess_rate"));
    t.batch_number = text(row, QStringLiteral("batch_number"));
    t.manufacture_date = optionalText(row, QStringLiteral("manufacture_date"));
    t.expiry_date = optionalText(row, QStringLiteral("expiry_date"));
    t.quantity = number(row, QStringLiteral("quantity"));
    t.transfer_cost_price = number(row, QStringLiteral("transfer_cost_price"));
    t.suggested_selling_price = number(row, QStringLiteral("suggested_selling_price"));
    t.mrp = optionalNumber(row, QStringLiteral("mrp"));
    t.status = text(row, QStringLiteral("status"), QStringLiteral("pending"));
    t.rejection_reason = optionalText(row, QStringLiteral("rejection_reason"));
    t.notes = optionalText(row, QStringLiteral("notes"));
    t.created_at = optionalInteger(row, QStringLiteral("created_at"));
    // Unlike created_at above, an unreadable answer time gives none instead of throwing, so it
    // cannot keep the row from loading.
    t.responded_at = moment(row, QStringLiteral("responded_at"));
    return t;
}

bool PartnerTransfer::isPending() const {
    return status.toLower() == QLatin1String("pending");
}

bool PartnerTransfer::isAccepted() const {
    return status.toLower() == QLatin1String("accepted");
}

bool PartnerTransfer::isRejected() const {
    return status.toLower() == QLatin1String("rejected");
}
