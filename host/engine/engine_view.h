// The engine's view: a child window that shows the engine's frames. A frame is drawn into a buffer
// (which works while the window is still hidden) and the window paints from that buffer.
#pragma once

#include <windows.h>

class Engine;

class EngineView {
public:
    EngineView(Engine& engine, int width, int height);
    ~EngineView();
    EngineView(const EngineView&) = delete;
    EngineView& operator=(const EngineView&) = delete;

    HWND window() const { return window_; }
    // Asks for a frame; several requests before it is drawn give one frame.
    void ScheduleFrame();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void DrawFrame();
    void Paint();

    Engine& engine_;
    HWND window_ = nullptr;
    HBITMAP frame_ = nullptr;
    SIZE frame_size_{};
    bool frame_pending_ = false;
};
