#pragma once

#include "core/providers/list_state_holder.h"

// A list whose rows can be deactivated, with the setting that shows the deactivated ones as well.
class MasterListStateHolder : public ListStateHolder {
    Q_OBJECT

public:
    bool includeDeleted() const { return _includeDeleted; }
    // Stores the value and reloads.
    void toggleIncludeDeleted(bool include);

protected:
    using ListStateHolder::ListStateHolder;

private:
    bool _includeDeleted = false;
};
