/*
 * Serves one report table to Qt views and turns its typed cells into text, alignment, tones and
 * custom roles when asked. setTable swaps the whole table inside a model reset; data() then takes
 * the column's description and the cell and passes both to cellText or cellTone, which depend on
 * nothing but their arguments. The text, the tone and the raw value therefore come from the same
 * stored cell.
 */
#include "features/reports/presentation/models/report_table_model.h"

#include "core/utils/number_format.h"

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportTableModel::setTable(const ReportTable& table) {
    // Rows and columns may both change, so the views are told to drop their indexes and start
    // again. The table has to be replaced between the two calls.
    beginResetModel();
    _table = table;
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: Qt expects 0 children under a valid parent.
    return parent.isValid() ? 0 : int(_table.rows.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_table.columns.size());
}

QString ReportTableModel::cellText(const ReportColumn& column, const ReportCsvCell& cell) {
    const auto& value = cell.value();
    // Text is printed as it stands whatever the column's kind, so a "-" in an amount column stays
    // "-".
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (std::holds_alternative<std::monostate>(value))
        return QString();
    const double number = ReportTable::number(cell);
    switch (column.kind) {
    case ReportColumn::Kind::amount:
        return NumberFormat::money(number);
    case ReportColumn::Kind::rate:
        return NumberFormat::decimal(number) + QLatin1Char('%');
    case ReportColumn::Kind::quantity:
        return NumberFormat::fixed(number, 1);
    case ReportColumn::Kind::count:
        return QString::number(qint64(number));
    case ReportColumn::Kind::text:
    case ReportColumn::Kind::code:
        break;
    }
    // A number in a text or code column has no format of its own, so the stored type decides: a
    // qint64 prints without decimals.
    return std::holds_alternative<qint64>(value) ? QString::number(qint64(number))
                                                 : NumberFormat::decimal(number);
}

CellTone ReportTableModel::cellTone(const ReportColumn& column, const ReportCsvCell& cell) {
    // number() reads text as 0, so without this check a "-" in a payable column would be toned as
    // success.
    if (std::holds_alternative<QString>(cell.value()) || std::holds_alternative<std::monostate>(cell.value()))
        return CellTone::plain;
    const double number = ReportTable::number(cell);
    switch (column.tone) {
    case ReportColumn::Tone::payable:
        return number > 0 ? CellTone::error : CellTone::success;
    case ReportColumn::Tone::credit:
        return number > 0 ? CellTone::primary : CellTone::muted;
    case ReportColumn::Tone::alert:
        return number >= 1 ? CellTone::error : CellTone::plain;
    case ReportColumn::Tone::none:
        break;
    }
    return CellTone::plain;
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ReportColumn& column = _table.columns[index.column()];
    // A row may hold fewer cells than there are columns; value() then gives a default cell.
    const ReportCsvCell cell = _table.rows[index.row()].value(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cellText(column, cell);
    case Qt::TextAlignmentRole:
        return int((column.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case BoldRole:
        return column.bold || _table.isShaded(index.row());
    case ShadedRole:
        return _table.isShaded(index.row());
    case TableModelBase::StateRole:
        return QVariant::fromValue(cellTone(column, cell));
    case MonospaceRole:
        return column.kind == ReportColumn::Kind::code;
    case ValueRole: {
        const auto& value = cell.value();
        if (const auto* text = std::get_if<QString>(&value))
            return *text;
        if (const auto* count = std::get_if<qint64>(&value))
            return *count;
        if (const auto* amount = std::get_if<double>(&value))
            return *amount;
        return {};
    }
    case SecondLineRole: {
        QStringList parts;
        // Each group adds at most one part. With {{4, 0}}, a "-" in column 4 lets column 0 speak
        // instead; with {{2}, {3}}, both cells appear, joined.
        for (const QList<int>& group : column.under) {
            for (const int other : group) {
                const QString text =
                    other >= 0 && other < columnCount()
                        ? cellText(_table.columns[other], _table.rows[index.row()].value(other))
                        : QString();
                if (!text.isEmpty() && text != QStringLiteral("-")) {
                    parts.append(text);
                    break;
                }
            }
        }
        return parts.join(QStringLiteral(" · "));
    }
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers go to Qt's default, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ReportColumn& column = _table.columns[section];
    if (role == Qt::DisplayRole)
        return column.title;
    if (role == Qt::TextAlignmentRole)
        return int((column.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}
