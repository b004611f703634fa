/*
 * Turns stored transfers into the texts, sort values and colours of a card, for either the
 * receiving or the sending side. The side is fixed at construction and decides the column titles,
 * what the two money cells mean and which outcome sentence is given. Display text is built per
 * cell from the row, while sorting works on the raw numbers behind it. The currency symbol is the
 * one piece of state that changes later, and changing it announces new text for the money cells.
 */
#include "features/partnership/presentation/models/partner_transfer_model.h"

#include "core/utils/date_text.h"
#include "core/utils/number_format.h"

#include <QDateTime>

namespace {
// The list is positional: its twelve entries have to stay in the order of the Column enum, since a
// column's number picks its title here and its case in display, sortValue and tone.
QList<TableModelBase::Column> columnsFor(PartnerTransferModel::Side side) {
    const bool incoming = side == PartnerTransferModel::Side::incoming;
    // Cells without a title are shown on their own on a card.
    return {
        {QStringLiteral("Product")},
        {QStringLiteral("Quantity"), true},
        {QStringLiteral("Date")},
        {QStringLiteral("Status")},
        {QStringLiteral("Donor (From)")},
        {QStringLiteral("Receiver (To)")},
        {QStringLiteral("Batch")},
        {incoming ? QStringLiteral("Transfer Cost") : QStringLiteral("Valuation"), true},
        {incoming ? QStringLiteral("Suggested Sell") : QString(), true},
        {QStringLiteral("Note")},
        {QString()},
        {QString()},
    };
}

// An empty name with a blank phone reads "Partner Store • No phone".
QString party(const QString& name, const std::optional<QString>& phone) {
    return PartnerTransferModel::partyName(name) + QStringLiteral(" • ") +
           PartnerTransferModel::partyPhone(phone).value_or(QStringLiteral("No phone"));
}
} // namespace

PartnerTransferModel::PartnerTransferModel(Side side, QObject* parent)
    : RowTableModel<PartnerTransfer>(
          columnsFor(side), [](const PartnerTransfer& row) { return row.id; }, parent),
      _side(side) {}

void PartnerTransferModel::setCurrencySymbol(const QString& symbol) {
    if (symbol == _symbol)
        return;
    _symbol = symbol;
    // One range covers both money cells because cost and unitCost are neighbours in the enum; a
    // column put between them would be announced too. An empty model has no last row to name,
    // hence the check.
    if (rowCount() > 0)
        emit dataChanged(index(0, cost), index(rowCount() - 1, unitCost), {Qt::DisplayRole});
}

QString PartnerTransferModel::statusLabel(const QString& status) {
    const QString lower = status.toLower();
    if (lower == QLatin1String("accepted"))
        return QStringLiteral("Accepted");
    if (lower == QLatin1String("rejected"))
        return QStringLiteral("Rejected");
    if (lower == QLatin1String("pending"))
        return QStringLiteral("Pending");
    return status;
}

// Matches the same three states as statusLabel, also ignoring case; another status is shown as
// stored, in the muted tone.
CellTone PartnerTransferModel::statusTone(const QString& status) {
    const QString lower = status.toLower();
    if (lower == QLatin1String("accepted"))
        return CellTone::success;
    if (lower == QLatin1String("rejected"))
        return CellTone::error;
    if (lower == QLatin1String("pending"))
        return CellTone::warning;
    return CellTone::muted;
}

QString PartnerTransferModel::quantityText(const PartnerTransfer& transfer) {
    return NumberFormat::fixed(transfer.quantity, 1) + QLatin1Char(' ') +
           transfer.unit.value_or(QStringLiteral("Units"));
}

QString PartnerTransferModel::partyName(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Partner Store") : name;
}

// Trimming serves the blank test alone: a phone that passes is returned with its spaces.
std::optional<QString> PartnerTransferModel::partyPhone(const std::optional<QString>& phone) {
    if (phone && !phone->trimmed().isEmpty())
        return phone;
    return std::nullopt;
}

// Returns an empty text for a missing time, so that the caller picks the substitute; display then
// shows "Transfer".
QString PartnerTransferModel::sentDate(const std::optional<qint64>& createdAt) {
    if (!createdAt || *createdAt <= 0)
        return QString();
    return DateText::date(QDateTime::fromMSecsSinceEpoch(*createdAt));
}

QString PartnerTransferModel::moment(const std::optional<qint64>& epochMs) {
    if (!epochMs || *epochMs <= 0)
        return QStringLiteral("—");
    return DateText::dateTime(QDateTime::fromMSecsSinceEpoch(*epochMs));
}

QString PartnerTransferModel::money(double amount) const {
    return _symbol + NumberFormat::money(amount);
}

QVariant PartnerTransferModel::data(const QModelIndex& index, int role) const {
    if (role == AnswerableRole) {
        // This role is answered before the base class sees the index, so the index has to be
        // checked here before rowAt uses its row. The table is flat, so an index with a parent is
        // refused as well.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        return _side == Side::incoming && rowAt(index.row()).isPending();
    }
    return RowTableModel<PartnerTransfer>::data(index, role);
}

// On the incoming side a stored reason is tested first and wins over the status. A pending
// incoming transfer, or one rejected without a reason, gets an empty text and so no outcome line.
QString PartnerTransferModel::outcomeText(const PartnerTransfer& row) const {
    if (_side == Side::incoming) {
        if (row.rejection_reason && !row.rejection_reason->isEmpty())
            return QStringLiteral("Rejection Reason: ") + *row.rejection_reason;
        if (row.isAccepted())
            return QStringLiteral("Batch created in your catalog with Provider Tag. Available in POS.");
        return QString();
    }
    // On the sending side the status decides. A rejected quantity of 5 with the reason "Damaged"
    // gives "Declined by partner store. 5.0 units restored to your inventory." and, on a second
    // line, "Reason: Damaged".
    if (row.isRejected()) {
        QString text = QStringLiteral("Declined by partner store. ") + NumberFormat::fixed(row.quantity, 1) +
                       QStringLiteral(" units restored to your inventory.");
        // The partner's reason, under the notice, so the sender reads why without opening the record.
        if (row.rejection_reason && !row.rejection_reason->trimmed().isEmpty())
            text += QStringLiteral("\nReason: ") + *row.rejection_reason;
        return text;
    }
    if (row.isPending())
        return QStringLiteral("Awaiting partner acceptance in their inventory.");
    if (row.isAccepted())
        return QStringLiteral("Stock accepted and active with partner store.");
    return QString();
}

QVariant PartnerTransferModel::display(const PartnerTransfer& row, int column) const {
    const bool incoming = _side == Side::incoming;
    switch (column) {
    case product:
        return row.product_name;
    case quantity:
        return quantityText(row);
    case sent: {
        const QString date = sentDate(row.created_at);
        return date.isEmpty() ? QStringLiteral("Transfer") : date;
    }
    case status:
        return statusLabel(row.status);
    case from:
        return party(row.donor_business_name, row.donor_business_phone);
    case to:
        return party(row.receiver_business_name, row.receiver_business_phone);
    case batch: {
        QString text =
            QStringLiteral("SKU: ") + row.product_sku + QStringLiteral(" • Batch: ") + row.batch_number;
        if (row.expiry_date && !row.expiry_date->isEmpty())
            text += QStringLiteral(" • Expiry: ") + *row.expiry_date;
        return text;
    }
    case cost:
        // The receiver sees the cost per unit, the sender the value of the whole transfer. For 5
        // units at 120 the incoming cell reads "₹120.00" and the outgoing one "₹600.00", with "@
        // ₹120.00 / unit" in the next cell.
        return incoming ? money(row.transfer_cost_price) : money(row.quantity * row.transfer_cost_price);
    case unitCost:
        return incoming ? money(row.suggested_selling_price)
                        : QStringLiteral("@ ") + money(row.transfer_cost_price) + QStringLiteral(" / unit");
    case note:
        // The sender's own note is not repeated on its tracking card.
        return incoming ? row.notes.value_or(QString()) : QString();
    case outcome:
        return outcomeText(row);
    case reference:
        // The first 12 characters of the id; a shorter id is shown whole.
        return incoming ? QString() : QStringLiteral("Ref: #") + row.id.left(12);
    default:
        return {};
    }
}

// Numbers are compared as numbers: as text, "10.0 Units" would come before "9.0 Units". The money
// cases have to choose the same amount per side as display does, or the order would not match what
// the cards show.
QVariant PartnerTransferModel::sortValue(const PartnerTransfer& row, int column) const {
    switch (column) {
    case quantity:
        return row.quantity;
    case sent:
        // A transfer without a time sorts as time 0, next to the oldest.
        return row.created_at.value_or(0);
    case cost:
        return _side == Side::incoming ? row.transfer_cost_price : row.quantity * row.transfer_cost_price;
    case unitCost:
        return _side == Side::incoming ? row.suggested_selling_price : row.transfer_cost_price;
    default:
        return display(row, column);
    }
}

CellTone PartnerTransferModel::tone(const PartnerTransfer& row, int column) const {
    switch (column) {
    case sent:
    case reference:
        return CellTone::muted;
    case quantity:
        return CellTone::primary;
    case status:
        return statusTone(row.status);
    case outcome:
        if (row.isRejected())
            return CellTone::error;
        if (row.isAccepted())
            return CellTone::success;
        // Covers pending and also a status that is neither accepted nor rejected.
        return CellTone::warning;
    default:
        return CellTone::plain;
    }
}
