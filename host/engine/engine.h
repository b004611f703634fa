// One running engine: the loaded application library, the thread its entry point runs on, the font the
// view draws with and the callback waiting for the next frame.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vintrel_engine.h"

class EngineView;

class Engine {
public:
    static std::unique_ptr<Engine> Create(const VintrelEngineProject& project);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Starts the application's entry point on the engine's own thread.
    void Run();
    void SetView(EngineView* view);
    HFONT font() const { return font_; }
    void ReloadSystemFonts();
    void OnNextFrame(VintrelCallback callback, void* user_data);
    // Called by the view once a frame has been drawn into its buffer.
    void FrameDrawn();

private:
    using AppEntry = int (*)(int, char**);
    Engine(HMODULE app_library, AppEntry entry, std::vector<std::string> arguments);

    HMODULE app_library_;
    AppEntry entry_;
    std::vector<std::string> arguments_;
    std::thread entry_thread_;
    HFONT font_ = nullptr;
    EngineView* view_ = nullptr;
    VintrelCallback next_frame_ = nullptr;
    void* next_frame_data_ = nullptr;
};
