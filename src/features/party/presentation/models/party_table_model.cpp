/*
 * Presents party rows as table cells for both kinds of party. One ordered list of fields, chosen
 * by the kind, yields the headers and is also kept to translate a column number back into its
 * field. Text and colour tone are then looked up by field, so neither depends on a fixed column
 * number.
 */
#include "features/party/presentation/models/party_table_model.h"

#include "features/party/presentation/models/party_kind.h"

namespace {
// The order here is the order on screen. Phone is column 2 with a contact person and column 1
// without.
QList<PartyTableModel::Field> fieldsOf(const PartyKind& kind) {
    using Field = PartyTableModel::Field;
    QList<Field> fields{Field::name};
    if (kind.hasContactPerson)
        fields << Field::contactPerson;
    fields << Field::phone << Field::emailAddress << Field::state << Field::gstin << Field::status
           << Field::actions;
    return fields;
}

QList<TableModelBase::Column> columnsOf(const PartyKind& kind) {
    using Field = PartyTableModel::Field;
    QList<TableModelBase::Column> columns;
    // Walks the same list the model keeps, so header and cell agree at each index. A new Field
    // needs a case here, or the headers after it shift by one.
    for (const Field field : fieldsOf(kind)) {
        switch (field) {
        case Field::name:
            columns.append({kind.nameColumn});
            break;
        case Field::contactPerson:
            columns.append({QStringLiteral("CONTACT PERSON")});
            break;
        case Field::phone:
            columns.append({QStringLiteral("PHONE")});
            break;
        case Field::emailAddress:
            columns.append({QStringLiteral("EMAIL / ADDRESS")});
            break;
        case Field::state:
            columns.append({QStringLiteral("STATE")});
            break;
        case Field::gstin:
            columns.append({QStringLiteral("GSTIN / REG TYPE")});
            break;
        case Field::status:
            columns.append({QStringLiteral("STATUS")});
            break;
        case Field::actions:
            columns.append({QStringLiteral("ACTIONS")});
            break;
        }
    }
    return columns;
}

// Only the test trims; text that is not blank is shown as it stands.
QString orDash(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("-") : text;
}
} // namespace

// The list is built twice because the base class needs its columns before _fields exists. The
// lambda gives the base each row's id.
PartyTableModel::PartyTableModel(const PartyKind& kind, QObject* parent)
    : RowTableModel(
          columnsOf(kind), [](const PartyRow& row) { return row.id; }, parent),
      _fields(fieldsOf(kind)) {}

int PartyTableModel::columnOf(Field field) const {
    // Gives -1 for a field the kind does not show, such as the contact person of customers.
    return static_cast<int>(_fields.indexOf(field));
}

QString PartyTableModel::stateText(const PartyRow& row) {
    // Falls back from name to code to dash: code "10" without a name shows as "State (10)".
    if (!row.stateName.trimmed().isEmpty())
        return row.stateName;
    if (!row.stateCode.trimmed().isEmpty())
        return QStringLiteral("State (%1)").arg(row.stateCode);
    return QStringLiteral("-");
}

QVariant PartyTableModel::display(const PartyRow& row, int column) const {
    switch (_fields.at(column)) {
    case Field::name:
        return row.name;
    case Field::contactPerson:
        return orDash(row.contactPerson);
    case Field::phone:
        return orDash(row.phone);
    case Field::emailAddress: {
        // Blank parts are left out first, so the separator appears only when both email and
        // address are there.
        QStringList parts;
        if (!row.email.trimmed().isEmpty())
            parts << row.email;
        if (!row.address.trimmed().isEmpty())
            parts << row.address;
        return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(" · "));
    }
    case Field::state:
        return stateText(row);
    case Field::gstin:
        // Without a GSTIN the cell shows the registration type, and tone() mutes it by the same
        // test.
        return row.gstin.trimmed().isEmpty() ? row.registrationType.value() : row.gstin;
    case Field::status:
        return row.active ? QStringLiteral("Active") : QStringLiteral("Inactive");
    case Field::actions:
        // The actions column has no text of its own.
        return {};
    }
    return {};
}

// The column must be one of this kind's, since at() does not accept an index outside the list.
CellTone PartyTableModel::tone(const PartyRow& row, int column) const {
    switch (_fields.at(column)) {
    case Field::name:
        return row.active ? CellTone::plain : CellTone::muted;
    case Field::gstin:
        return row.gstin.trimmed().isEmpty() ? CellTone::muted : CellTone::primary;
    case Field::status:
        return row.active ? CellTone::success : CellTone::muted;
    default:
        return CellTone::plain;
    }
}
