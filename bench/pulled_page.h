#pragma once

#include "core/database/row_map.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// One page of a pull as the cloud sends it, mixing products, their batches and stock movements in the
// proportions a shop's full copy has: one product and one batch for every eight movements.
struct PulledPage {
    QJsonObject cloudUpdates;
    // The same rows as the local table's columns, for the plain inserts.
    QList<QPair<QString, RowMap>> rows;

    // About `rowCount` rows in groups numbered from firstGroup, so the pages of one copy hold different
    // rows.
    static PulledPage make(int rowCount, int firstGroup = 0);
};
