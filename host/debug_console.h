#pragma once

// Opens a console and sends standard output and standard error to it (for runs under a debugger).
void OpenDebugConsole();
