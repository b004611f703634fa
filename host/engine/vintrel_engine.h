// C interface of the engine library that the Windows host embeds. The host sees only these functions:
// create an engine from a project, wrap it in a view controller whose child window shows its frames,
// offer it the top-level window's messages, and destroy it again.
#ifndef VINTREL_ENGINE_H
#define VINTREL_ENGINE_H

#include <windows.h>

#ifdef VINTREL_ENGINE_BUILDING
#define VINTREL_ENGINE_EXPORT __declspec(dllexport)
#else
#define VINTREL_ENGINE_EXPORT __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VintrelEngine VintrelEngine;
typedef struct VintrelViewController VintrelViewController;
typedef struct VintrelView VintrelView;

// What an engine runs. Relative paths are taken from the folder of the running executable, never from the
// working folder. A missing entry point name means the application library's default one, "app_main".
typedef struct VintrelEngineProject {
    const wchar_t* assets_path;
    const wchar_t* icu_data_path;
    const wchar_t* app_library_path;
    const char* entrypoint;
    int argument_count;
    const char* const* arguments; // UTF-8
} VintrelEngineProject;

typedef void (*VintrelCallback)(void* user_data);

// Loads the application library; NULL when it is missing or has no entry point.
VINTREL_ENGINE_EXPORT VintrelEngine* vintrel_engine_create(const VintrelEngineProject* project);

// Takes the engine over (also when it fails, then the engine is ended) and starts it behind a view of
// width x height physical pixels; NULL on failure.
VINTREL_ENGINE_EXPORT VintrelViewController* vintrel_view_controller_create(int width, int height,
                                                                            VintrelEngine* engine);
VINTREL_ENGINE_EXPORT VintrelEngine* vintrel_view_controller_engine(VintrelViewController* controller);
VINTREL_ENGINE_EXPORT VintrelView* vintrel_view_controller_view(VintrelViewController* controller);
VINTREL_ENGINE_EXPORT HWND vintrel_view_window(VintrelView* view);

// Offers a message of the top-level window; true when the engine handled it, with its result in *result.
VINTREL_ENGINE_EXPORT bool vintrel_view_controller_offer_message(VintrelViewController* controller,
                                                                 HWND window, UINT message, WPARAM wparam,
                                                                 LPARAM lparam, LRESULT* result);

VINTREL_ENGINE_EXPORT void vintrel_engine_reload_system_fonts(VintrelEngine* engine);

// Runs callback once, on the window's thread, after the engine has drawn its next frame.
VINTREL_ENGINE_EXPORT void vintrel_engine_on_next_frame(VintrelEngine* engine, VintrelCallback callback,
                                                        void* user_data);

VINTREL_ENGINE_EXPORT void vintrel_view_controller_force_redraw(VintrelViewController* controller);

VINTREL_ENGINE_EXPORT UINT vintrel_monitor_dpi(HMONITOR monitor);

// Re-attaches the library's own output streams after standard output and error were redirected.
VINTREL_ENGINE_EXPORT void vintrel_resync_output_streams(void);

// Destroys the view and ends its engine.
VINTREL_ENGINE_EXPORT void vintrel_view_controller_destroy(VintrelViewController* controller);

#ifdef __cplusplus
}
#endif

#endif
