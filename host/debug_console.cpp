/*
 * Gives the process a console, then points the C streams, the C++ streams and the engine library's
 * own streams at it; when AllocConsole fails, all stay as they were.
 */
#include "debug_console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

#include "engine/vintrel_engine.h"

void OpenDebugConsole() {
    if (!AllocConsole())
        return;
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
    vintrel_resync_output_streams();
}
