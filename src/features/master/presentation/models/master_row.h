#pragma once

#include "core/models/cell_tone.h"

#include <QMetaType>
#include <QString>

// One row of the categories, units or godowns screen, as its card shows it.
struct MasterRow {
    QString id;
    QString name;
    // The description, "Symbol: kg", or a godown's code and location.
    QString subtitle;
    // A godown's notes; empty for the others.
    QString notes;
    // A godown's "Active" or "Inactive"; empty for the others.
    QString status;
    CellTone statusTone = CellTone::plain;
    // The avatar: a letter, an abbreviation or an icon name, tinted in `avatarTone`.
    QString avatar;
    CellTone avatarTone = CellTone::primary;
    bool deactivated = false;
};
Q_DECLARE_METATYPE(MasterRow)
