// The top-level window that shows the engine: it starts the engine when the window is created, shows
// the window after the engine's first frame, and ends the engine when the window goes.
#pragma once

#include <memory>

#include "engine_project.h"
#include "win32_window.h"

class ViewController;

class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(const EngineProject& project);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    EngineProject project_;
    std::unique_ptr<ViewController> view_controller_;
};
