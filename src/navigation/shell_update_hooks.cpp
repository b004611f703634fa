/*
 * Holds the one shared set of hooks, empty until functions are assigned.
 */
#include "navigation/shell_update_hooks.h"

ShellUpdateHooks& ShellUpdateHooks::installed() {
    static ShellUpdateHooks hooks;
    return hooks;
}
