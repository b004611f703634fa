#include "core/widgets/app_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function by the resource's name, so it must stand outside any namespace.
static void initialiseResources() {
    Q_INIT_RESOURCE(resources);
}

void AppResources::ensureLoaded() {
    static const bool loaded = (initialiseResources(), true);
    Q_UNUSED(loaded);
}
