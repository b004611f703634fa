#pragma once

#include <QString>

#include <optional>

class RowMap;

// One `partner_transfers` row as the screens use it; the sync-only columns are not kept.
struct PartnerTransfer {
    // Throws std::runtime_error when a column holds a value of the wrong kind.
    static PartnerTransfer fromMap(const RowMap& row);

    bool isPending() const;
    bool isAccepted() const;
    bool isRejected() const;

    QString id;
    qint64 donor_business_id = 0;
    qint64 receiver_business_id = 0;
    QString donor_business_name;
    QString receiver_business_name;
    std::optional<QString> donor_business_phone;
    std::optional<QString> receiver_business_phone;
    QString product_name;
    QString product_sku;
    std::optional<QString> category;
    std::optional<QString> unit;
    std::optional<QString> hsn_code;
    QString tax_category = QStringLiteral("TAXABLE");
    double gst_rate = 0;
    double cess_rate = 0;
    QString batch_number;
    std::optional<QString> manufacture_date;
    std::optional<QString> expiry_date;
    double quantity = 0;
    double transfer_cost_price = 0;
    double suggested_selling_price = 0;
    std::optional<double> mrp;
    QString status = QStringLiteral("pending");
    std::optional<QString> rejection_reason;
    std::optional<QString> notes;
    // Milliseconds since the epoch.
    std::optional<qint64> created_at;
    // Milliseconds since the epoch, as the answer writes it; a pulled row's digit text or ISO date
    // and time is read as the same moment, anything else as none.
    std::optional<qint64> responded_at;
};
