#pragma once

#include <QString>

// One report of the catalogue. The icon is a ligature name of the bundled icon font.
struct ReportItem {
    QString id;
    QString title;
    QString icon;
    // The name of the group it belongs to.
    QString group;
    QString description;
};
