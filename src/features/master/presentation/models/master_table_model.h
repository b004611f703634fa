#pragma once

#include "core/models/table_model_base.h"
#include "features/master/presentation/models/master_row.h"

// The rows of a categories, units or godowns screen for its cards. Owned by the list page, reset
// from the state holder's list after each load.
class MasterTableModel : public RowTableModel<MasterRow> {
    Q_OBJECT
public:
    enum ColumnIndex { NameColumn, SubtitleColumn, NotesColumn, StatusColumn, AvatarColumn, ColumnCount };

    explicit MasterTableModel(QObject* parent = nullptr);

protected:
    QVariant display(const MasterRow& row, int column) const override;
    CellTone tone(const MasterRow& row, int column) const override;
};
