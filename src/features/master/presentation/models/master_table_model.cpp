/*
 * Gives each column of a master row its text and tone, and hands the base model the row's id as
 * its key.
 */
#include "features/master/presentation/models/master_table_model.h"

// The headers stand in the order of ColumnIndex; a new column has to be added at the same place in
// both.
MasterTableModel::MasterTableModel(QObject* parent)
    : RowTableModel(
          {{QStringLiteral("Name")},
           {QStringLiteral("Details")},
           {QStringLiteral("Notes")},
           {QStringLiteral("Status")},
           {QStringLiteral("Avatar")}},
          [](const MasterRow& row) { return row.id; }, parent) {}

QVariant MasterTableModel::display(const MasterRow& row, int column) const {
    switch (column) {
    case NameColumn:
        return row.name;
    case SubtitleColumn:
        return row.subtitle;
    case NotesColumn:
        return row.notes.isEmpty() ? QStringLiteral("-") : row.notes;
    case StatusColumn:
        return row.status;
    case AvatarColumn:
        return row.avatar;
    default:
        return {};
    }
}

CellTone MasterTableModel::tone(const MasterRow& row, int column) const {
    // Status and avatar keep their own tones even on a deactivated row; the other columns turn
    // muted there.
    if (column == StatusColumn)
        return row.statusTone;
    if (column == AvatarColumn)
        return row.avatarTone;
    return row.deactivated ? CellTone::muted : CellTone::plain;
}
