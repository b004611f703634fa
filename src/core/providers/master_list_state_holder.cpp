/*
 * The flag changes before reload(), so a reload reading includeDeleted() sees the new value.
 */
#include "core/providers/master_list_state_holder.h"

void MasterListStateHolder::toggleIncludeDeleted(bool include) {
    _includeDeleted = include;
    reload();
}
