// Entry point of the Windows program: opens the window, starts the engine on the application library in
// "data" beside the executable, and runs the message loop until the window is closed.
// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <objbase.h>

#include <memory>

#include "command_line.h"
#include "debug_console.h"
#include "engine_project.h"
#include "engine_window.h"

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    // Output goes to the console the program was started from; under a debugger without one, to a new one.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project(L"data");
    project.set_entrypoint_arguments(CommandLineArgumentsUtf8());

    auto window = std::make_unique<EngineWindow>(project);
    if (!window->Open(L"Tembro Razado RUR", {10, 10}, {1280, 720}))
        return 1;
    window->SetQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    window.reset();
    return 0;
}
