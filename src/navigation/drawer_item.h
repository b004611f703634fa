#pragma once

#include <QList>
#include <QString>

// One destination of the sidebar. `icon` is a Material icon name.
struct DrawerItem {
    QString key;
    QString label;
    QString route;
    QString icon;
    QString section;

    // The sixteen destinations in the order the sidebar lists them.
    static const QList<DrawerItem>& all();
};
