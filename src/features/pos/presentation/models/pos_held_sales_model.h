#pragma once

#include <QAbstractListModel>
#include <QString>

class PosProvider;

// The parked bills of PosProvider, one row each in the order they were held: "Held #1 (3 items)"
// over "Customer: … • Total: ₹ …". It follows the provider, so a discarded bill leaves at once.
class PosHeldSalesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, DetailRole };

    PosHeldSalesModel(PosProvider& pos, QObject* parent = nullptr);

    void setCurrencySymbol(const QString& symbol);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void follow();

    PosProvider& _pos;
    QString _currencySymbol = QStringLiteral("₹");
    int _rows = 0;
};
