// The exported functions: thin casts between the opaque handles and the classes behind them.
#include "vintrel_engine.h"

#include <shellscalingapi.h>

#include <cstdio>
#include <iostream>

#include "engine.h"
#include "engine_view.h"
#include "engine_view_controller.h"

namespace {
// The handle is the object's own address under an opaque type, so a null handle stays null.
Engine* ToEngine(VintrelEngine* engine) {
    return reinterpret_cast<Engine*>(engine);
}

EngineViewController* ToController(VintrelViewController* controller) {
    return reinterpret_cast<EngineViewController*>(controller);
}

// DPI answers are only true for a per-monitor aware process. The manifest normally says so already; a
// process without it is switched here. Wine refuses this call (error 87) and answers 96 anyway.
void EnsurePerMonitorDpiAwareness() {
    // The static initialiser runs the check once per process; later calls cost nothing, and a
    // failure is reported a single time.
    static const bool checked = [] {
        // Compared first because setting the awareness fails in a process where it is already
        // fixed.
        if (!AreDpiAwarenessContextsEqual(GetThreadDpiAwarenessContext(),
                                          DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) &&
            !SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
            const DWORD error = GetLastError();
            std::cerr << "vintrel engine: per-monitor DPI awareness unavailable (error " << error << ")"
                      << std::endl;
        }
        return true;
    }();
    (void)checked;
}
} // namespace

VintrelEngine* vintrel_engine_create(const VintrelEngineProject* project) {
    if (!project)
        return nullptr;
    // Ownership leaves as a raw handle, which the caller hands on to
    // vintrel_view_controller_create. A failed Create gives a null handle.
    return reinterpret_cast<VintrelEngine*>(Engine::Create(*project).release());
}

VintrelViewController* vintrel_view_controller_create(int width, int height, VintrelEngine* engine) {
    // Wrapped at once, so the engine is ended on every path that yields no controller.
    auto controller = EngineViewController::Create(width, height, std::unique_ptr<Engine>(ToEngine(engine)));
    return reinterpret_cast<VintrelViewController*>(controller.release());
}

VintrelEngine* vintrel_view_controller_engine(VintrelViewController* controller) {
    // The handle is borrowed: the controller keeps owning the engine, so it must not be given to
    // another controller or used after the controller is destroyed.
    return controller ? reinterpret_cast<VintrelEngine*>(&ToController(controller)->engine()) : nullptr;
}

VintrelView* vintrel_view_controller_view(VintrelViewController* controller) {
    return controller ? reinterpret_cast<VintrelView*>(&ToController(controller)->view()) : nullptr;
}

HWND vintrel_view_window(VintrelView* view) {
    return view ? reinterpret_cast<EngineView*>(view)->window() : nullptr;
}

bool vintrel_view_controller_offer_message(VintrelViewController* controller, HWND window, UINT message,
                                           WPARAM wparam, LPARAM lparam, LRESULT* result) {
    if (!controller)
        return false;
    // The result is written only for a handled message. WM_ERASEBKGND returns true with 1 in it;
    // WM_SETTINGCHANGE schedules a frame, yet returns false and leaves it untouched.
    const auto handled = ToController(controller)->OfferMessage(window, message, wparam, lparam);
    if (handled && result)
        *result = *handled;
    return handled.has_value();
}

void vintrel_engine_reload_system_fonts(VintrelEngine* engine) {
    if (engine)
        ToEngine(engine)->ReloadSystemFonts();
}

// Only registers the callback and asks for no frame; when none is due,
// vintrel_view_controller_force_redraw brings one about.
void vintrel_engine_on_next_frame(VintrelEngine* engine, VintrelCallback callback, void* user_data) {
    if (engine)
        ToEngine(engine)->OnNextFrame(callback, user_data);
}

void vintrel_view_controller_force_redraw(VintrelViewController* controller) {
    if (controller)
        ToController(controller)->ForceRedraw();
}

UINT vintrel_monitor_dpi(HMONITOR monitor) {
    // Comes first, as the queries below depend on the awareness of the process.
    EnsurePerMonitorDpiAwareness();
    UINT dpi_x = 0;
    UINT dpi_y = 0;
    // The monitor's own value is preferred: 144 at 150 % scaling. Without a usable monitor the
    // screen's value is taken, and failing that the default of 96.
    if (monitor && SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) && dpi_x > 0)
        return dpi_x;
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

void vintrel_resync_output_streams(void) {
    // This library carries its own copy of the C++ streams; point them at the new standard handles.
    std::ios::sync_with_stdio(true);
    // A stream that failed to write earlier keeps its error state and drops all further output
    // until it is cleared.
    std::cout.clear();
    std::cerr.clear();
    std::fflush(stdout);
    std::fflush(stderr);
}

void vintrel_view_controller_destroy(VintrelViewController* controller) {
    // Accepts null. Otherwise it returns only after the application's entry point has returned,
    // because the engine's destructor joins that thread.
    delete ToController(controller);
}
