/*
 * Lists PosProvider's held bills without copying them: only their number is kept here, while
 * label, lines, customer and total are read from the provider when a view asks. Each change signal
 * of the provider resets the model and takes the number anew.
 */
#include "features/pos/presentation/models/pos_held_sales_model.h"

#include "core/utils/count_text.h"
#include "core/utils/number_format.h"
#include "features/pos/presentation/providers/pos_provider.h"

PosHeldSalesModel::PosHeldSalesModel(PosProvider& pos, QObject* parent)
    : QAbstractListModel(parent), _pos(pos), _rows(int(pos.heldSales().size())) {
    connect(&_pos, &PosProvider::changed, this, &PosHeldSalesModel::follow);
}

void PosHeldSalesModel::follow() {
    // Held bills change a whole list at a time (hold, resume, discard); a reset is all a view needs.
    beginResetModel();
    // The number moves only inside the reset, so a view does not see rows come or go unannounced.
    _rows = int(_pos.heldSales().size());
    endResetModel();
}

void PosHeldSalesModel::setCurrencySymbol(const QString& symbol) {
    _currencySymbol = symbol;
    if (_rows > 0)
        emit dataChanged(index(0), index(_rows - 1), {DetailRole});
}

int PosHeldSalesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : _rows;
}

QVariant PosHeldSalesModel::data(const QModelIndex& index, int role) const {
    // The provider's list can already be shorter than _rows before its signal arrives, so the row
    // is checked against both.
    if (!index.isValid() || index.row() >= _rows || index.row() >= _pos.heldSales().size())
        return {};
    const HeldSale& held = _pos.heldSales().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return held.label + QStringLiteral(" (") + CountText::of(held.lines.size(), QStringLiteral("item")) +
               QLatin1Char(')');
    case DetailRole: {
        const QString customer = held.customer ? held.customer->name : QStringLiteral("Walk-in");
        return QStringLiteral("Customer: ") + customer + QStringLiteral(" • Total: ") + _currencySymbol +
               QLatin1Char(' ') + NumberFormat::money(_pos.heldSaleTotal(index.row()));
    }
    default:
        return {};
    }
}
