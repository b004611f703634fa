#pragma once

#include "core/models/table_model_base.h"
#include "features/partnership/data/partner_transfer.h"

#include <QString>

#include <optional>

// The transfers of one side (received or sent) as the partnerships screen lists them: one card per
// transfer, newest first. Text that came from the other business is shown as stored, in plain text.
// Some cells only apply to one side: an empty cell is left off its card.
class PartnerTransferModel : public RowTableModel<PartnerTransfer> {
    Q_OBJECT
public:
    enum class Side { incoming, outgoing };
    enum Column {
        product,
        quantity,
        sent,
        status,
        from,
        to,
        batch,
        cost,
        unitCost,
        note,
        outcome,
        reference,
        columnCount_
    };
    // True for a received transfer still waiting for its answer: its card offers accept and reject.
    static constexpr int AnswerableRole = StateRole + 1;

    explicit PartnerTransferModel(Side side, QObject* parent = nullptr);

    Side side() const { return _side; }
    // Money is this symbol directly followed by two decimals ("₹120.00").
    void setCurrencySymbol(const QString& symbol);
    QString currencySymbol() const { return _symbol; }

    // "Accepted", "Rejected" or "Pending" for the three states in any case; any other status as stored.
    static QString statusLabel(const QString& status);
    static CellTone statusTone(const QString& status);
    // The quantity with one decimal and the unit, "Units" when the transfer has none ("5.0 Units").
    static QString quantityText(const PartnerTransfer& transfer);
    // The name, or "Partner Store" when it is empty.
    static QString partyName(const QString& name);
    // The phone when it is not blank.
    static std::optional<QString> partyPhone(const std::optional<QString>& phone);
    // "05 Mar 2026"; empty without a time above 0.
    static QString sentDate(const std::optional<qint64>& createdAt);
    // "05 Mar 2026, 3:05 PM"; "—" without a time above 0.
    static QString moment(const std::optional<qint64>& epochMs);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    QVariant display(const PartnerTransfer& row, int column) const override;
    QVariant sortValue(const PartnerTransfer& row, int column) const override;
    CellTone tone(const PartnerTransfer& row, int column) const override;

private:
    QString money(double amount) const;
    QString outcomeText(const PartnerTransfer& row) const;

    Side _side;
    QString _symbol = QStringLiteral("₹");
};

Q_DECLARE_METATYPE(PartnerTransfer)
